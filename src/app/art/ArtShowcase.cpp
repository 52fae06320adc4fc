/*
 * Builds one still scene from the art builders: a camera, ground, tables with seats and figures,
 * props, then a canvas with sample interface pieces. RegisterArtShowcase stores a callback, and
 * the cast file is read when that callback builds the scene. LoadCast turns the file into ids and
 * looks, and the order of its entries decides who sits, who stands and who gets a card. UiBox and
 * Label add the interface objects under the parent they are given.
 */
#include "app/art/ArtShowcase.hpp"

#include <nlohmann/json.hpp>

#include "app/art/FigureVisual.hpp"
#include "app/art/Palette.hpp"
#include "app/art/PictureArt.hpp"
#include "app/art/Raster.hpp"
#include "app/art/Scenery.hpp"
#include "app/art/SeatModel.hpp"
#include "platform/Camera.hpp"
#include "platform/FileText.hpp"
#include "platform/Outline.hpp"
#include "platform/SpriteRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

struct Cast {
  std::string id;
  Appearance look;
};

// Parsing is told not to throw, so text that is no JSON, or has no "characters" entry, gives an
// empty cast. Build then still shows the furniture, props and interface, without people.
std::vector<Cast> LoadCast(const std::string& dataDir) {
  std::vector<Cast> out;
  std::string text;
  engine::ReadWholeFile(dataDir + "/characters.json", text);
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.contains("characters")) return out;
  for (const auto& c : j["characters"]) {
    Cast k;
    k.id = c.value("id", "");
    const auto ap = c.value("appearance", nlohmann::json::object());
    k.look.skin = Appearance::ParseColor(ap.value("skin", ""), k.look.skin);
    k.look.hair = Appearance::ParseColor(ap.value("hair", ""), k.look.hair);
    k.look.shirt = Appearance::ParseColor(ap.value("shirt", ""), k.look.shirt);
    // A style word is copied as written, unknown ones too; the figure builder decides what to draw
    // for those.
    k.look.hairStyle = ap.value("hairStyle", k.look.hairStyle);
    k.look.accessory = ap.value("accessory", k.look.accessory);
    k.look.hat = ap.value("hat", k.look.hat);
    out.push_back(k);
  }
  return out;
}

// Positions are set with SetPosition after parenting, so they are canvas coordinates even for a
// box inside another: the panel at 540, 600 has icons from x 110. The object is returned so that
// callers can reach its Image or hang children on it.
SceneObject* UiBox(engine::Engine& e, engine::Transform* parent, Vec2 at, Vec2 size,
                   const std::string& picture, Color c = Color::White()) {
  SceneObject* o = e.CreateObject(picture.empty() ? "Box" : picture, parent);
  o->transform()->SetPosition({at.x, at.y, 0});
  o->AddComponent<engine::UiRect>()->size = size;
  auto* img = o->AddComponent<engine::Image>();
  img->picture = picture;
  img->color = c;
  return o;
}

void Label(engine::Engine& e, engine::Transform* parent, Vec2 at, Vec2 size,
           const std::string& text, float fontSize, Color c, bool bold = false) {
  SceneObject* o = e.CreateObject("Label", parent);
  o->transform()->SetPosition({at.x, at.y, 0});
  o->AddComponent<engine::UiRect>()->size = size;
  auto* t = o->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = c;
  t->bold = bold;
}

void Build(engine::Engine& e, const std::string& dataDir) {
  SceneObject* camObj = e.CreateObject("Main Camera");
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->fieldOfView = 42;
  cam->backgroundColor = ThemeSkyColor("pack_1");
  camObj->transform()->SetPosition({0, 7.5f, -9.5f});
  camObj->transform()->LookAt({0, 0.4f, 0.6f});

  BuildThemeGround(e, nullptr, "pack_1");
  std::vector<Cast> cast = LoadCast(dataDir);
  // Two tables with seats around them, a figure on each seat, and spare figures standing.
  const char* seats[] = {"chair", "stool", "bench", "armchair", "cushion", "chair"};
  for (int t = 0; t < 2; ++t) {
    float tx = t ? 1.7f : -1.7f;
    SceneObject* table = BuildScenery(
        e, nullptr, SceneryItem{t ? "roundtable" : "table", Palette::kWood, {1.4f, 1, 1.2f}});
    table->transform()->SetPosition({tx, 0, 0.6f});
    for (int s = 0; s < 3; ++s) {
      // Seats stand 0.8 apart around the table's middle: at 1.7 they are at 0.9, 1.7 and 2.5.
      float sx = tx + (s - 1) * 0.8f;
      const char* model = seats[t * 3 + s];
      // Behind the table, facing it and the camera.
      SceneObject* seat = BuildSeatModel(e, nullptr, model, t ? Palette::kBlue : Palette::kRed);
      seat->transform()->SetPosition({sx, 0, 1.55f});
      seat->transform()->SetLocalEulerAngles({0, 180, 0});
      // Numbers the seats 0 to 5 over both tables, in step with the seat models and the cast; with
      // fewer than six characters the last seats stay empty.
      size_t k = static_cast<size_t>(t * 3 + s);
      if (k < cast.size()) {
        SceneObject* fig = BuildFigureVisual(e, nullptr, cast[k].look);
        PoseFigureSeated(fig);
        // A seated figure's origin goes at seat height, not on the floor, since PoseFigureSeated
        // lowers the hips to just above the origin.
        fig->transform()->SetPosition({sx, SeatHeight(model), 1.6f});
        fig->transform()->SetLocalEulerAngles({0, 180, 0});
        if (k == 1) fig->AddComponent<engine::Outline>()->OutlineColor = Palette::kGold;
      }
    }
  }
  // The next six characters stand in a row from x -3 to 3, nearer the camera than the tables;
  // later ones get no figure here.
  for (size_t k = 6; k < cast.size() && k < 12; ++k) {
    SceneObject* fig = BuildFigureVisual(e, nullptr, cast[k].look);
    fig->transform()->SetPosition({-3.0f + (k - 6) * 1.2f, 0, -2.2f});
    fig->transform()->SetLocalEulerAngles({0, 180, 0});
  }
  const char* props[] = {"plant", "lamp", "umbrella", "cake", "fountain"};
  for (int i = 0; i < 5; ++i) {
    SceneObject* p =
        BuildScenery(e, nullptr, SceneryItem{props[i], i == 3 ? Palette::kRed : Palette::kGreen});
    p->transform()->SetPosition({-4.5f + i * 2.2f, 0, 3.6f});
  }
  SceneObject* bubble = e.CreateObject("Bubble");
  bubble->transform()->SetPosition({-2.5f, 1.9f, -0.4f});
  bubble->AddComponent<engine::SpriteRenderer>("icon:happy", Vec2{0.6f, 0.6f});

  // The interface: a title ribbon, hearts, coins, a panel of icons, cards with portraits.
  SceneObject* canvasObj = e.CreateObject("Canvas");
  canvasObj->AddComponent<engine::Canvas>();
  engine::Transform* ui = canvasObj->transform();
  UiBox(e, ui, {540, 1800}, {760, 190}, "ribbon");
  Label(e, ui, {540, 1815}, {640, 100}, "Garden Party 1", 64, Palette::kCream, true);
  for (int i = 0; i < 3; ++i)
    UiBox(e, ui, {90.0f + i * 100, 1650}, {90, 90}, i < 2 ? "icon:heart" : "icon:heart_empty");
  UiBox(e, ui, {870, 1650}, {280, 90}, "bar");
  UiBox(e, ui, {760, 1650}, {90, 90}, "icon:coin");
  Label(e, ui, {900, 1650}, {200, 80}, "150", 52, Palette::kCream, true);

  SceneObject* panel = UiBox(e, ui, {540, 600}, {1000, 560}, "panel");
  panel->AddComponent<engine::CanvasGroup>()->alpha = 0.95f;
  const auto& icons = PictureArt::IconNames();
  for (size_t i = 0; i < icons.size(); ++i) {
    // Nine icons to a row. The division by 9 is on whole numbers, so index 10 lands at x 217, y
    // 680. The panel ends at y 320 and holds four rows, 36 icons; a fifth row would cross its
    // edge.
    float x = 110 + (i % 9) * 107.0f, y = 790 - (i / 9) * 110.0f;
    UiBox(e, panel->transform(), {x, y}, {96, 96}, "icon:" + icons[i]);
  }
  // The four fills the game uses.
  auto* ring =
      UiBox(e, ui, {160, 1380}, {170, 170}, "ring", Palette::kBlue)->GetComponent<engine::Image>();
  ring->type = engine::ImageType::kFilled;
  ring->fillMethod = engine::FillMethod::kRadial360;
  ring->fillOrigin = 2;
  ring->SetFillAmount(0.7f);
  UiBox(e, ui, {160, 1380}, {90, 90}, "icon:compass");
  UiBox(e, ui, {640, 1420}, {600, 60}, "bar");
  // The fill lies exactly on its frame and keeps the full size; the fill amount cuts what shows,
  // here to 0.6.
  auto* bar = UiBox(e, ui, {640, 1420}, {600, 60}, "bar_fill")->GetComponent<engine::Image>();
  bar->type = engine::ImageType::kFilled;
  bar->SetFillAmount(0.6f);
  auto* vert =
      UiBox(e, ui, {1000, 1400}, {60, 160}, "", Palette::kGreen)->GetComponent<engine::Image>();
  vert->type = engine::ImageType::kFilled;
  vert->fillMethod = engine::FillMethod::kVertical;
  vert->SetFillAmount(0.4f);
  Label(e, ui, {640, 1340}, {700, 60}, "Mia wants the seat by the window", 38, Palette::kInk);

  // The tray: a card per character.
  UiBox(e, ui, {540, 170}, {1080, 300}, "panel_dark");
  // Five cards are what the 1080 wide tray has room for: 205 apart and 180 wide, the last ends at
  // x 1040.
  for (size_t k = 0; k < cast.size() && k < 5; ++k) {
    float x = 130 + k * 205.0f;
    UiBox(e, ui, {x, 180}, {180, 240}, "card");
    UiBox(e, ui, {x, 205}, {150, 150}, "portrait:" + cast[k].id);
    Label(e, ui, {x, 95}, {170, 50}, cast[k].id, 34, Palette::kInk, true);
  }
  UiBox(e, ui, {540, 1150}, {420, 110}, "button_green");
  Label(e, ui, {540, 1160}, {400, 90}, "Play", 56, Palette::kCream, true);
  UiBox(e, ui, {270, 1150}, {320, 200}, "pack:1");
  UiBox(e, ui, {810, 1150}, {320, 200}, "pack:2:grey");
}

}  // namespace

void RegisterArtShowcase(engine::Engine& engine, const std::string& dataDir) {
  // The folder's name is captured by value, since the callback may run long after this call has
  // returned and the caller's string is gone.
  engine.RegisterScene(kArtShowcaseIndex, "ArtShowcase",
                       [dataDir](engine::Engine& e) { Build(e, dataDir); });
}
