#include "platform/SaveFile.hpp"

#include "platform/Engine.hpp"
#include "platform/Storage.hpp"

namespace engine {

SaveFile& SaveFile::Of(Engine& e) {
  if (SaveFile* s = e.TryGet<SaveFile>()) return *s;
  SaveFile& s = e.Provide(std::unique_ptr<SaveFile>(new SaveFile(e)));
  Storage::Of(e).AddFolderListener([&s] { s.Reload(); });
  s.Reload();
  return s;
}

int SaveFile::LoadInt(const std::string& key, int defaultValue) const {
  auto it = ints_.find(key);
  return it == ints_.end() ? defaultValue : it->second;
}

bool SaveFile::LoadBool(const std::string& key, bool defaultValue) const {
  auto it = bools_.find(key);
  return it == bools_.end() ? defaultValue : it->second;
}

void SaveFile::SaveInt(const std::string& key, int value) {
  // A value the file already holds costs no write (a level's start sets every saved value again).
  if (auto it = ints_.find(key); it != ints_.end() && it->second == value && !unwritten_) return;
  bools_.erase(key);
  ints_[key] = value;
  Write();
}

void SaveFile::SaveBool(const std::string& key, bool value) {
  if (auto it = bools_.find(key); it != bools_.end() && it->second == value && !unwritten_) return;
  ints_.erase(key);
  bools_[key] = value;
  Write();
}

void SaveFile::Forget(const std::string& key) {
  if (ints_.erase(key) + bools_.erase(key) > 0) Write();
}

void SaveFile::Reload() {
  ints_.clear();
  bools_.clear();
  // The JSON type is the value's type: a whole number is an int, true/false a bool.
  const bool damaged = Storage::Of(*engine_).ReadEntries(
      kFileName, "save file", " is neither an integer nor a boolean",
      [this](const std::string& key, const nlohmann::json& v) {
        if (v.is_boolean())
          bools_[key] = v.get<bool>();
        else if (Storage::FitsInt(v))
          ints_[key] = v.get<int>();
        else
          return false;
        return true;
      });
  if (damaged) Write();
}

SaveFile::Batch::Batch(Engine& e) : file_(&SaveFile::Of(e)) {
  ++file_->batches_;
}

SaveFile::Batch::~Batch() {
  if (--file_->batches_ > 0 || !file_->batchDirty_) return;
  file_->batchDirty_ = false;
  file_->Write();
}

void SaveFile::Write() {
  if (batches_ > 0) {
    batchDirty_ = true;
    return;
  }
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [k, v] : ints_)
    doc[k] = v;
  for (auto& [k, v] : bools_)
    doc[k] = v;
  // After a refused write, the next save writes even an unchanged value, to try again.
  unwritten_ = !Storage::Of(*engine_).Write(kFileName, doc);
}

}  // namespace engine
