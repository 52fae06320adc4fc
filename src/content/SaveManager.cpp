/*
 * Keeps the listed values and the save file in step. The first instance to wake mends the file
 * before anything is loaded, and each instance then sets its listed values from the file or from
 * their defaults. Later writes go value by value through SaveData and SaveBoolData. Credit adds a
 * second number per integer, held in credit_: the file gets value plus credit, and PayCredit moves
 * credit into the value without changing that sum.
 */
#include "content/SaveManager.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/ProgressKeys.hpp"
#include "content/SharedBool.hpp"
#include "content/SharedInt.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/SaveFile.hpp"
#include "platform/Storage.hpp"

engine::Ref<SaveManager> SaveManager::Instance;

void SaveManager::Awake() {
  if (!Instance) {
    Instance = engine::Ref<SaveManager>(this);
    engine().DontDestroyOnLoad(gameObject());
    // Has to run before the loads below, so that they read the mended file.
    CheckSaveFile();
  } else {
    engine().Destroy(gameObject());
  }
  // Also a duplicate reads everything again before it goes. What the reading writes back (a new
  // player's defaults, through the values' save listeners) reaches the file in one write.
  engine::SaveFile::Batch oneWrite(engine());
  for (const SharedIntData& d : datas)
    LoadData(d);
  for (const SharedBoolData& d : Booldatas)
    LoadBoolData(d);
}

void SaveManager::CheckSaveFile() {
  // The two switches are stored under bare names without the "Data" prefix and are in neither
  // list, so they are added here; otherwise they would be dropped as unknown keys.
  std::set<std::string> ints, bools = {ProgressKeys::Haptic, ProgressKeys::Sound};
  for (const SharedIntData& d : datas)
    if (d.variable) ints.insert(std::string(ProgressKeys::DataPrefix) + d.variable->name());
  for (const SharedBoolData& d : Booldatas)
    if (d.variable) bools.insert(std::string(ProgressKeys::DataPrefix) + d.variable->name());

  engine::SaveFile& file = engine::SaveFile::Of(engine());
  // Changes are only collected during the walks and applied at the end, after the file has been
  // kept aside.
  std::vector<std::string> problems, forget;
  std::vector<std::pair<std::string, int>> clamp;
  for (const auto& [key, value] : file.ints()) {
    // Checked before the unknown-key case, so a flag stored as a number is reported as a wrong
    // type. Both cases forget the key, and the load then falls back to the entry's default.
    if (bools.count(key)) {
      problems.push_back("\"" + key + "\" is a number, must be true or false");
      forget.push_back(key);
    } else if (!ints.count(key)) {
      problems.push_back("\"" + key + "\" is no key the game keeps");
      forget.push_back(key);
    } else if (value < 0 || value > kMaxCount) {
      problems.push_back("\"" + key + "\" is " + std::to_string(value) + ", must be 0 to " +
                         std::to_string(kMaxCount));
      // -5 becomes 0 and 2000000000 becomes 1000000000; both limits themselves are allowed.
      clamp.emplace_back(key, std::clamp(value, 0, kMaxCount));
    }
  }
  for (const auto& [key, value] : file.bools()) {
    if (ints.count(key)) {
      problems.push_back("\"" + key + "\" is " + (value ? "true" : "false") +
                         ", must be a whole number");
      forget.push_back(key);
    } else if (!bools.count(key)) {
      problems.push_back("\"" + key + "\" is no key the game keeps");
      forget.push_back(key);
    }
  }
  if (problems.empty()) return;

  engine::Storage& storage = engine::Storage::Of(engine());
  const std::string copy = storage.KeepAside(engine::SaveFile::kFileName);
  std::string text;
  for (const std::string& p : problems)
    text += (text.empty() ? "" : "; ") + p;
  engine::Log::Of(engine()).Error(
      "save file: " + storage.folder() + "/" + engine::SaveFile::kFileName + " is damaged (" +
      text + "); kept aside as " + (copy.empty() ? "nothing" : copy) +
      ", using defaults for a wrong type or an unknown key and the nearest allowed count");
  // A notice that is already set is kept rather than replaced.
  if (storage.notice().empty())
    storage.SetNotice("A damaged save was found and kept aside; some progress may reset");
  // Mended in one write: wrong types and unknown keys dropped, counts brought into range.
  engine::SaveFile::Batch oneWrite(engine());
  for (const std::string& key : forget)
    file.Forget(key);
  for (const auto& [key, value] : clamp)
    file.SaveInt(key, value);
}

void SaveManager::LoadData(const SharedIntData& data) {
  if (!data.variable) return;
  const std::string key = std::string(ProgressKeys::DataPrefix) + data.variable->name();
  // What the file holds already includes any credit: loaded, it is the value itself.
  credit_.erase(data.variable);
  // The credit must be gone before this setter runs. With value 10, credit 5 and 15 in the file, a
  // listener calling SaveData would otherwise write 15 + 5 = 20.
  data.variable->SetValue(engine::SaveFile::Of(engine()).LoadInt(key, data.defaultValue));
}

void SaveManager::LoadBoolData(const SharedBoolData& data) {
  if (!data.variable) return;
  const std::string key = std::string(ProgressKeys::DataPrefix) + data.variable->name();
  data.variable->SetValue(engine::SaveFile::Of(engine()).LoadBool(key, data.defaultValue));
}

// Entries are matched by name, not by address, and the number written comes from the entry's own
// variable and its credit.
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
  // For a listed value of 100, a credit of 20 puts 120 in the file while Value() stays 100.
  credit_[value] += amount;
  SaveData(value);
}

int SaveManager::PayCredit(SharedInt* value, int amount) {
  auto it = credit_.find(value);
  if (!value || amount <= 0 || it == credit_.end()) return 0;
  // Asking for 8 when 5 are left moves 5, so the credit never goes below zero.
  const int moved = std::min(amount, it->second);
  // The credit goes down first, so the write the setter's listeners make holds the same sum.
  it->second -= moved;
  // The iterator is dead after this erase, so the lines below rely on the saved amount alone.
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

// Leaves credit_ untouched, unlike LoadData, so a value reset here keeps its unpaid credit.
void SaveManager::ResetForNewLevel() {
  for (const SharedIntData& d : ResettebaleValues)
    if (d.variable) d.variable->SetValue(d.defaultValue);
}
