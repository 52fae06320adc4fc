// Transforms: world positions set under parents of every scale, including one scaled to nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Engine.hpp"
#include "platform/Transform.hpp"

using engine::Vec3;

namespace {

void ExpectNear(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A turned panel at (540, 960), maybe scaled, holding a child that is then placed at a world
// point: where the panel can reach that point the child is there at once; where its scale has
// collapsed, the child is there as soon as the panel has grown back to scale 1.
struct PlacingCase {
  const char* name;
  Vec3 panelScale;
  bool collapsed;
};

class PlacingUnderAScaledPanel : public ::testing::TestWithParam<PlacingCase> {};

TEST_P(PlacingUnderAScaledPanel, PutsTheChildWhereAsked) {
  const PlacingCase& c = GetParam();
  engine::Engine e;
  engine::Transform* panel = e.CreateObject("panel")->transform();
  panel->SetPosition({540, 960, 0});
  panel->SetLocalEulerAngles({0, 0, 90});
  engine::Transform* child = e.CreateObject("knob", panel)->transform();
  child->SetLocalPosition({52, 0, 0});
  panel->SetLocalScale(c.panelScale);

  const Vec3 asked{600, 1000, 0};
  child->SetPosition(asked);
  EXPECT_TRUE(Finite(child->localPosition()));
  if (c.collapsed) panel->SetLocalScale(Vec3::One());
  ExpectNear(child->position(), asked, c.collapsed ? "once the panel is open" : "at once");
  ExpectNear(panel->InverseTransformPoint(asked), child->localPosition(),
             "the inverse agrees with the placement");
}

INSTANTIATE_TEST_SUITE_P(Scales, PlacingUnderAScaledPanel,
                         ::testing::Values(PlacingCase{"FullSize", {1, 1, 1}, false},
                                           PlacingCase{"Doubled", {2, 2, 2}, false},
                                           PlacingCase{"Halved", {0.5f, 0.5f, 0.5f}, false},
                                           PlacingCase{"ScaledToNothing", {0, 0, 0}, true},
                                           PlacingCase{"FlatOnOneAxis", {1, 0, 1}, true},
                                           PlacingCase{
                                               "BelowWhatFloatsTell", {1e-8f, 1e-8f, 1e-8f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Transform, ParentingUnderAPanelScaledToNothingKeepsTheWorldPlaceForWhenItOpens) {
  engine::Engine e;
  engine::Transform* panel = e.CreateObject("panel")->transform();
  panel->SetPosition({100, 200, 0});
  panel->SetLocalScale(Vec3::Zero());
  engine::Transform* face = e.CreateObject("face")->transform();
  face->SetPosition({150, 260, 0});
  face->SetLocalScale({2, 2, 2});

  face->SetParent(panel, true);
  ExpectNear(face->localPosition(), {50, 60, 0}, "local place");
  ExpectNear(face->localScale(), {2, 2, 2}, "local scale");
  panel->SetLocalScale(Vec3::One());
  ExpectNear(face->position(), {150, 260, 0}, "world place once open");
}

}  // namespace
