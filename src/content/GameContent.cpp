/*
 * Turns level descriptions into live scene objects on demand. Installing a level factory fills the
 * catalogue with templates that carry only a pack and level index; instantiating one runs through
 * BuildLevel to BuildDesc, which lets the factory create the objects and then attaches a LevelData
 * filled from the description. The generated level joins the same path through MadeLevel. Level
 * templates capture this object's address and figure templates a raw character pointer, so the
 * content must outlive both.
 */
#include "content/GameContent.hpp"

#include "content/LevelData.hpp"
#include "content/SaveManager.hpp"
#include "platform/Log.hpp"

const NpcInfo* GameContent::FindCharacter(const std::string& id) const {
  for (auto& c : characters)
    if (c->id == id) return c.get();
  return nullptr;
}

void GameContent::InstallLevelBuilder(LevelTemplateFactory factory) {
  levelFactory_ = std::move(factory);
  // Stops at the shorter of the two lists: with three packs in the catalogue and two in levels,
  // the third pack's list stays as it was.
  for (size_t p = 0; p < catalogue.AllPacks.size() && p < levels.size(); ++p) {
    auto& list = catalogue.AllPacks[p].LevelsList;
    list.clear();
    for (size_t l = 0; l < levels[p].size(); ++l) {
      const int pack = static_cast<int>(p), level = static_cast<int>(l);
      list.push_back(engine::Template{
          [this, pack, level](engine::Engine& e) { return BuildLevel(e, pack, level); }});
    }
  }
}

void GameContent::InstallFigureBuilder(FigureTemplateFactory factory) {
  for (auto& c : characters) {
    const NpcInfo* npc = c.get();
    // Each prefab holds its own copy of the factory, unlike level templates, which read
    // levelFactory_ when they run.
    c->CharacterPrefab.build = [factory, npc](engine::Engine& e) { return factory(e, *npc); };
  }
}

engine::SceneObject* GameContent::BuildLevel(engine::Engine& e, int pack, int level) const {
  // The pack test must come before the level test, which indexes levels by pack.
  if (!levelFactory_ || pack < 0 || level < 0 || static_cast<size_t>(pack) >= levels.size() ||
      static_cast<size_t>(level) >= levels[static_cast<size_t>(pack)].size())
    return nullptr;
  return BuildDesc(e, levels[static_cast<size_t>(pack)][static_cast<size_t>(level)]);
}

engine::Template GameContent::MadeLevel() const {
  if (made.LevelOrder.empty()) return {};
  // Reads made at instantiation, so a template taken earlier builds whatever level has replaced it
  // since.
  return engine::Template{[this](engine::Engine& e) { return BuildDesc(e, made); }};
}

engine::SceneObject* GameContent::BuildDesc(engine::Engine& e, const LevelDesc& desc) const {
  if (!levelFactory_) return nullptr;
  LevelBuildResult built;
  engine::SceneObject* root = levelFactory_(e, desc, built);
  if (!root) return nullptr;

  // Every instance gets its own record, pointing at its own seats.
  auto* data = root->AddComponent<LevelData>();
  data->ShowSetLoading = desc.ShowSetLoading;
  data->CameraCenter = desc.CameraCenter;
  data->MinFov = desc.MinFov;
  data->MaxFov = desc.MaxFov;
  data->MinClamp = desc.MinClamp;
  data->MaxClamp = desc.MaxClamp;
  data->candraglevel = desc.candraglevel;
  data->canzoomlevel = desc.canzoomlevel;
  data->FramedPoints = std::move(built.framed);
  for (const auto& set : desc.LevelOrder) {
    OrderSequence seq;
    for (const auto& p : set) {
      NpcData npc;
      npc.NpcInfo = p.character;
      auto it = built.seats.find(p.seat);
      if (it != built.seats.end()) {
        npc.CorrectSlot = it->second;
      } else {
        // A missing seat is only logged; the entry is still added, so positions within the set
        // match the description.
        engine::Log::Of(e).Error("level builder: " + desc.file + " has no seat \"" + p.seat +
                                 "\" in the instance");
      }
      seq.Datas.push_back(npc);
    }
    data->LevelOrder.push_back(std::move(seq));
  }
  for (const auto& hints : desc.HintOrders) {
    HintDataList list;
    for (const auto& h : hints)
      list.HintInfos.push_back(HintInfo{h.text, h.RefId});
    data->HintOrders.push_back(std::move(list));
  }
  return root;
}

void GameContent::AuthorSaveManager(SaveManager& manager) const {
  manager.datas = datas;
  manager.Booldatas = Booldatas;
  manager.ResettebaleValues = ResettebaleValues;
}
