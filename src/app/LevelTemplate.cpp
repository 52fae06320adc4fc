#include "app/LevelTemplate.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "app/FigureTemplate.hpp"
#include "app/art/Scenery.hpp"
#include "app/art/SeatModel.hpp"
#include "content/GameContent.hpp"
#include "content/LevelBuildResult.hpp"
#include "content/LevelDesc.hpp"
#include "content/NpcInfo.hpp"
#include "level/DummyCharacters.hpp"
#include "level/Slots.hpp"
#include "platform/BoxCollider.hpp"
#include "platform/Layers.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/Outline.hpp"
#include "platform/ParticleSystem.hpp"
#include "platform/SpriteRenderer.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"
#include "puzzle/LevelFootprint.hpp"

using engine::Vec3;

namespace {

engine::SceneObject* Empty(engine::Engine& e, const std::string& name, engine::SceneObject* parent,
                           Vec3 local = {}) {
  engine::SceneObject* o = e.CreateObject(name, parent ? parent->transform() : nullptr);
  o->transform()->SetLocalPosition(local);
  return o;
}

const engine::Color kSeatColour{0.36f, 0.55f, 0.78f, 1};
const engine::Color kOutlineColour{1.0f, 0.86f, 0.25f, 1};

void AddOutlines(engine::SceneObject* model, Slots* seat) {
  // Every drawn piece of the seat gets its outline, so the whole seat lights up.
  for (engine::MeshRenderer* mesh : model->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    auto* outline = mesh->gameObject()->AddComponent<engine::Outline>();
    outline->OutlineColor = kOutlineColour;
    seat->oulineObjects.emplace_back(outline);
  }
  if (seat->oulineObjects.empty()) {
    auto* outline = model->AddComponent<engine::Outline>();
    outline->OutlineColor = kOutlineColour;
    seat->oulineObjects.emplace_back(outline);
  }
}

// How tall a name over a seated figure is written (world units) in a level that opens at
// `maxFov` degrees: about 36 of the 1920 logical pixels of a portrait screen from the opening
// view, some 12 pixels on a phone 360 pixels wide, so that names read before anyone zooms.
float NameSize(float maxFov) {
  // The opening camera stands about 16 units from the seats it frames.
  const float distance = 15.9f, pixels = 36;
  const float size = pixels * 2 * distance * std::tan(maxFov * 0.5f * engine::kDeg2Rad) / 1920;
  return std::clamp(size, 0.2f, 0.36f);
}

engine::SceneObject* NameCard(engine::Engine& e, engine::SceneObject* seatObj, Slots* seat,
                              float maxFov) {
  const float size = NameSize(maxFov);
  engine::SceneObject* card = Empty(e, "NameCard", seatObj, {0, 1.75f + size, 0});
  auto* canvas = card->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::CanvasMode::kWorldSpace;
  // Held up to the player whichever way the seat faces.
  canvas->faceCamera = true;
  // Wide enough for the cast's names (four letters), no wider than the distance to a neighbour.
  card->AddComponent<engine::UiRect>()->size = {size * 3.1f, size * 1.55f};
  auto* ribbon = card->AddComponent<engine::Image>();
  ribbon->picture = "ribbon";
  ribbon->raycastTarget = false;
  // Cream on the ribbon's purple middle, which sits a little above the picture's centre.
  engine::SceneObject* label = Empty(e, "Name", card, {0, size * 0.1f, 0});
  label->AddComponent<engine::UiRect>()->size = {size * 3.0f, size * 1.2f};
  auto* text = label->AddComponent<engine::Text>();
  text->fontSize = size;
  text->bold = true;
  text->color = engine::Color(1.0f, 0.965f, 0.91f, 1);
  seat->NameText.Reset(text);
  return card;
}

}  // namespace

void LevelTemplate::DefineLayers(engine::Engine& e) {
  engine::Layers::Of(e).Define(kGroundLayer, "Ground");
  engine::Layers::Of(e).Define(kSeatLayer, "Seat");
}

engine::SceneObject* LevelTemplate::Build(engine::Engine& e, const LevelDesc& level,
                                          LevelBuildResult& result) {
  engine::SceneObject* root = e.CreateObject("Level");

  std::unordered_map<std::string, engine::Transform*> tables;
  std::unordered_map<std::string, int> seatsOf;
  for (const auto& s : level.seats)
    if (!s.table.empty()) ++seatsOf[s.table];
  for (const auto& item : level.scenery) {
    SceneryItem look;
    if (!item.id.empty() && seatsOf.count(item.id)) look.seats = seatsOf[item.id];
    look.kind = item.kind;
    if (item.hasColor) look.color = item.color;
    look.scale = item.scale;
    engine::SceneObject* obj = BuildScenery(e, root->transform(), look);
    obj->SetName(item.id.empty() ? item.kind : item.id);
    obj->transform()->SetLocalPosition(item.position);
    obj->transform()->SetLocalEulerAngles(item.rotation);
    if (!item.id.empty()) tables[item.id] = obj->transform();
  }

  for (const auto& s : level.seats) {
    engine::SceneObject* seatObj = Empty(e, "Seat:" + s.id, root, s.position);
    seatObj->transform()->SetLocalEulerAngles(s.rotation);
    seatObj->layer = kSeatLayer;
    // The collider reaches from the floor to just above the sitting point, below the height at
    // which dragged figures probe (1 world unit), so that the probe always starts above it.
    auto* box = seatObj->AddComponent<engine::BoxCollider>();
    float top = std::min(0.95f, std::max(0.5f, s.HoldPos.y + 0.35f));
    box->center = {0, top * 0.5f, 0};
    box->size = {0.95f, top, 0.95f};

    auto* seat = seatObj->AddComponent<Slots>();
    engine::SceneObject* model =
        BuildSeatModel(e, seatObj->transform(), s.model, s.hasColor ? s.color : kSeatColour);
    seat->CarVisual.Reset(model->transform());
    AddOutlines(model, seat);
    seat->HoldPos.Reset(Empty(e, "HoldPos", seatObj, s.HoldPos)->transform());
    seat->AirHoldPos.Reset(Empty(e, "AirHoldPos", seatObj, s.AirHoldPos)->transform());
    seat->FallPos.Reset(Empty(e, "FallPos", seatObj, s.FallPos)->transform());
    seat->NameCardObj.Reset(NameCard(e, seatObj, seat, level.MaxFov));

    engine::SceneObject* confetti = Empty(e, "Confetti", seatObj, {0, 1.2f, 0});
    auto* burst = confetti->AddComponent<engine::ParticleSystem>();
    burst->burstCount = 24;
    burst->startSpeed = 3.0f;
    burst->spreadAngle = 60.0f;
    burst->startSize = 0.12f;
    burst->picture = "icon:confetti";
    seat->ConfettiParticles.emplace_back(burst);

    auto table = tables.find(s.table);
    seat->MainTableParent.Reset(table != tables.end() ? table->second : model->transform());
    result.seats[s.id].Reset(seat);
  }
  result.framed = LevelFootprint::FramedCorners(level);

  for (const auto& w : level.walkers) {
    if (!w.character || w.PathPoints.empty()) continue;
    engine::SceneObject* walker = FigureTemplate::BuildWalker(e, *w.character);
    walker->transform()->SetParent(root->transform(), false);
    walker->transform()->SetLocalPosition(w.PathPoints.front());
    auto* walk = walker->AddComponent<DummyCharacters>();
    engine::SceneObject* path = Empty(e, "Path:" + w.character->id, root);
    for (const Vec3& p : w.PathPoints)
      walk->PathPoints.emplace_back(Empty(e, "Waypoint", path, p)->transform());
  }
  return root;
}

void LevelTemplate::Install(GameContent& content) {
  content.InstallLevelBuilder(&LevelTemplate::Build);
  content.InstallFigureBuilder([](engine::Engine& e, const NpcInfo& character) {
    return FigureTemplate::Build(e, character, 1 << kSeatLayer);
  });
}
