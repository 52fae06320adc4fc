// Restores the listed progress values from the save file when created; writes one back on request.
#pragma once

#include <map>
#include <vector>

#include "content/SharedBoolData.hpp"
#include "content/SharedIntData.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"

class SharedBool;
class SharedInt;

/// On an object of the first scene (the home screen). The first one created becomes `Instance` and
/// survives scene loads; a later one re-reads every listed value and then destroys its own object.
/// Fields are set before it wakes (`GameContent::AuthorSaveManager`). Save-file keys are "Data"
/// followed by the value's name.
class SaveManager : public engine::Component {
 public:
  /// The surviving instance; null before the first one wakes and once its object is destroyed
  /// (also by the end of its engine).
  static engine::Ref<SaveManager> Instance;

  // ---- fields, in declaration order ----

  /// Integers kept in the save file, each with its default on load.
  std::vector<SharedIntData> datas;
  /// Flags kept in the save file, each with its default on load.
  std::vector<SharedBoolData> Booldatas;
  /// Integers that `ResetForNewLevel` puts back to their defaults.
  std::vector<SharedIntData> ResettebaleValues;

  // ---- operations ----

  /// Writes the current value of every `datas` entry whose value has `value`'s name. Null or an
  /// unlisted value: nothing.
  void SaveData(SharedInt* value);
  /// The same over `Booldatas`.
  void SaveBoolData(SharedBool* value);
  /// Sets every `ResettebaleValues` value to its entry's default (through its setter).
  void ResetForNewLevel();

  /// Earned but not yet shown: from now on the save file holds `value` plus `amount` (written at
  /// once), while the value itself, and so everything on the screen, stays as it is until
  /// `PayCredit` moves the credit over. A won level's coin reward is saved this way at the win,
  /// and its coin burst only shows it being paid. Null or a non-positive amount: nothing.
  void Credit(SharedInt* value, int amount);
  /// Moves up to `amount` of `value`'s credit into the value (through its setter); the save file
  /// keeps the same number. Returns how much moved (0 without credit).
  int PayCredit(SharedInt* value, int amount);
  /// The credit `value` holds, 0 for none.
  int CreditOf(const SharedInt* value) const;

  /// The largest count a listed integer may hold; every listed integer is a count or an index,
  /// 0 or more.
  static constexpr int kMaxCount = 1000000000;

  void Awake() override;

 private:
  /// Reports and mends what the save file holds that the game cannot keep: a key no listed value
  /// (nor a switch) has, a value of the wrong type, a count out of 0..kMaxCount.
  void CheckSaveFile();
  void LoadData(const SharedIntData& data);
  void LoadBoolData(const SharedBoolData& data);
  std::map<const SharedInt*, int> credit_;
};
