#include "content/SaveOnChange.hpp"

#include <set>

#include "content/SaveManager.hpp"
#include "content/SharedBool.hpp"
#include "content/SharedInt.hpp"
#include "platform/SceneObject.hpp"

void SaveOnChange::Awake() {
  // A duplicate save manager's object is already going; the surviving one's wiring stands.
  if (gameObject()->isDestroying()) return;
  SaveManager* manager = SaveManager::Instance.get();
  if (!manager) return;
  // One listener per value: SaveData itself writes every entry that names it.
  std::set<const void*> wired;
  for (const SharedIntData& d : manager->datas) {
    SharedInt* v = d.variable;
    if (!v || !wired.insert(v).second) continue;
    v->AddListener(
        [v](int) {
          if (SaveManager::Instance) SaveManager::Instance->SaveData(v);
        },
        this);
  }
  for (const SharedBoolData& d : manager->Booldatas) {
    SharedBool* v = d.variable;
    if (!v || !wired.insert(v).second) continue;
    v->AddListener(
        [v](bool) {
          if (SaveManager::Instance) SaveManager::Instance->SaveBoolData(v);
        },
        this);
  }
}
