#include "platform/SaveFile.hpp"

#include <limits>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/Storage.hpp"

namespace engine {

namespace {

bool IsInt(const nlohmann::json& v) {
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max());
  if (!v.is_number_integer()) return false;
  const int64_t i = v.get<int64_t>();
  return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}

}  // namespace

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
  bools_.erase(key);
  ints_[key] = value;
  Write();
}

void SaveFile::SaveBool(const std::string& key, bool value) {
  ints_.erase(key);
  bools_[key] = value;
  Write();
}

void SaveFile::Reload() {
  ints_.clear();
  bools_.clear();
  Storage& storage = Storage::Of(*engine_);
  Storage::ReadResult r = storage.Read(kFileName);
  if (r.status == Storage::ReadResult::Status::kMissing) return;
  std::string problem = r.problem;
  if (r.status == Storage::ReadResult::Status::kOk) {
    if (!r.doc.is_object()) {
      problem = "not a JSON object";
    } else {
      // The JSON type is the value's type: a whole number is an int, true/false a bool.
      for (auto it = r.doc.begin(); it != r.doc.end(); ++it) {
        if (it.value().is_boolean())
          bools_[it.key()] = it.value().get<bool>();
        else if (IsInt(it.value()))
          ints_[it.key()] = it.value().get<int>();
        else if (problem.empty())
          problem = "\"" + it.key() + "\" is neither an integer nor a boolean";
      }
    }
  }
  if (problem.empty()) return;
  const std::string copy = storage.KeepAside(kFileName);
  Log::Of(*engine_).Error("save file: " + storage.folder() + "/" + kFileName + " is damaged (" +
                          problem + "); kept aside as " + (copy.empty() ? "nothing" : copy) +
                          ", using defaults for what could not be read");
  // Rewrite what could be read, so the damage is reported once rather than at every start.
  Write();
}

void SaveFile::Write() {
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [k, v] : ints_)
    doc[k] = v;
  for (auto& [k, v] : bools_)
    doc[k] = v;
  Storage::Of(*engine_).Write(kFileName, doc);
}

}  // namespace engine
