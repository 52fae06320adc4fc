// Outlines: which meshes of the drawn frame carry an outline, and in which colour.
#include <gtest/gtest.h>

#include "platform/Engine.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/Outline.hpp"
#include "platform/Renderer.hpp"

using namespace engine;

namespace {

// Draws a small seat hierarchy for one frame, then reads the outline flag and colour of each
// object's mesh from the renderer's draw list. DrawOf finds a mesh by object id and returns a
// pointer into that list, or null if the object has no entry. Outline settings show up in the list
// only after Frame runs, so each change is followed by another frame before the checks.
const MeshDraw* DrawOf(const DrawList& list, const SceneObject* o) {
  for (const MeshDraw& m : list.meshes)
    if (m.objectId == o->id()) return &m;
  return nullptr;
}

TEST(Outline, MarksTheMeshesUnderItWhileEnabledAndTheNearestOneWins) {
  Engine e;
  SceneObject* seat = e.CreateObject("seat");
  seat->AddComponent<MeshRenderer>();
  SceneObject* cushion = e.CreateObject("cushion", seat->transform());
  cushion->AddComponent<MeshRenderer>();
  SceneObject* tag = e.CreateObject("tag", seat->transform());
  tag->AddComponent<MeshRenderer>()->outlined = false;
  // The lamp sits under the seat but has an Outline of its own, so white must win over red.
  SceneObject* lamp = e.CreateObject("lamp", seat->transform());
  lamp->AddComponent<MeshRenderer>();
  auto* outline = seat->AddComponent<Outline>();
  outline->OutlineColor = Color::Red();
  auto* lampOutline = lamp->AddComponent<Outline>();
  lampOutline->OutlineColor = Color::White();

  e.Frame(1.0f / 60);
  const DrawList& f = Renderer::Of(e).lastFrame();
  ASSERT_NE(DrawOf(f, seat), nullptr);
  EXPECT_TRUE(DrawOf(f, seat)->outline);
  EXPECT_EQ(DrawOf(f, seat)->outlineColor, Color::Red());
  EXPECT_TRUE(DrawOf(f, cushion)->outline);
  EXPECT_FALSE(DrawOf(f, tag)->outline);
  EXPECT_EQ(DrawOf(f, lamp)->outlineColor, Color::White());

  // The lamp's own outline must survive switching off the seat's.
  outline->SetEnabled(false);
  e.Frame(1.0f / 60);
  const DrawList& g = Renderer::Of(e).lastFrame();
  EXPECT_FALSE(DrawOf(g, seat)->outline);
  EXPECT_FALSE(DrawOf(g, cushion)->outline);
  EXPECT_TRUE(DrawOf(g, lamp)->outline);
}

}  // namespace
