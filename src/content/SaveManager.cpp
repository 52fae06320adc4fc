#include "content/SaveManager.hpp"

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
          std::string(ProgressKeys::DataPrefix) + d.variable->name(), d.variable->Value());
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
