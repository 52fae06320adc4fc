#include "content/SaveManager.hpp"

#include <algorithm>
#include <string>

#include "content/ProgressKeys.hpp"
#include "content/SharedBool.hpp"
#include "content/SharedInt.hpp"
#include "platform/Engine.hpp"
#include "platform/SaveFile.hpp"

engine::Ref<SaveManager> SaveManager::Instance;

void SaveManager::Awake() {
  if (!Instance) {
    Instance = engine::Ref<SaveManager>(this);
    engine().DontDestroyOnLoad(gameObject());
  } else {
    engine().Destroy(gameObject());
  }
  // Also a duplicate reads everything again before it goes.
  for (const SharedIntData& d : datas)
    LoadData(d);
  for (const SharedBoolData& d : Booldatas)
    LoadBoolData(d);
}

void SaveManager::LoadData(const SharedIntData& data) {
  if (!data.variable) return;
  const std::string key = std::string(ProgressKeys::DataPrefix) + data.variable->name();
  // What the file holds already includes any credit: loaded, it is the value itself.
  credit_.erase(data.variable);
  data.variable->SetValue(engine::SaveFile::Of(engine()).LoadInt(key, data.defaultValue));
}

void SaveManager::LoadBoolData(const SharedBoolData& data) {
  if (!data.variable) return;
  const std::string key = std::string(ProgressKeys::DataPrefix) + data.variable->name();
  data.variable->SetValue(engine::SaveFile::Of(engine()).LoadBool(key, data.defaultValue));
}

void SaveManager::SaveData(SharedInt* value) {
  if (!value) return;
  // Every matching entry writes; the walk does not stop at the first.
  for (const SharedIntData& d : datas)
    if (d.variable && d.variable->name() == value->name())
      engine::SaveFile::Of(engine()).SaveInt(
          std::string(ProgressKeys::DataPrefix) + d.variable->name(),
          d.variable->Value() + CreditOf(d.variable));
}

void SaveManager::Credit(SharedInt* value, int amount) {
  if (!value || amount <= 0) return;
  credit_[value] += amount;
  SaveData(value);
}

int SaveManager::PayCredit(SharedInt* value, int amount) {
  auto it = credit_.find(value);
  if (!value || amount <= 0 || it == credit_.end()) return 0;
  const int moved = std::min(amount, it->second);
  // The credit goes down first, so the write the setter's listeners make holds the same sum.
  it->second -= moved;
  if (it->second == 0) credit_.erase(it);
  value->SetValue(value->Value() + moved);
  return moved;
}

int SaveManager::CreditOf(const SharedInt* value) const {
  auto it = credit_.find(value);
  return it == credit_.end() ? 0 : it->second;
}

void SaveManager::SaveBoolData(SharedBool* value) {
  if (!value) return;
  for (const SharedBoolData& d : Booldatas)
    if (d.variable && d.variable->name() == value->name())
      engine::SaveFile::Of(engine()).SaveBool(
          std::string(ProgressKeys::DataPrefix) + d.variable->name(), d.variable->Value());
}

void SaveManager::ResetForNewLevel() {
  for (const SharedIntData& d : ResettebaleValues)
    if (d.variable) d.variable->SetValue(d.defaultValue);
}
