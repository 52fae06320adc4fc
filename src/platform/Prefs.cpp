#include "platform/Prefs.hpp"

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

Prefs& Prefs::Of(Engine& e) {
  if (Prefs* p = e.TryGet<Prefs>()) return *p;
  Prefs& p = e.Provide(std::unique_ptr<Prefs>(new Prefs(e)));
  Storage::Of(e).AddFolderListener([&p] { p.Reload(); });
  p.Reload();
  return p;
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
  values_[key] = value;
  Write();
}

void Prefs::DeleteKey(const std::string& key) {
  if (values_.erase(key)) Write();
}

void Prefs::Reload() {
  values_.clear();
  Storage& storage = Storage::Of(*engine_);
  Storage::ReadResult r = storage.Read(kFileName);
  if (r.status == Storage::ReadResult::Status::kMissing) return;
  std::string problem = r.problem;
  if (r.status == Storage::ReadResult::Status::kOk) {
    if (!r.doc.is_object()) {
      problem = "not a JSON object";
    } else {
      for (auto it = r.doc.begin(); it != r.doc.end(); ++it) {
        if (IsInt(it.value()))
          values_[it.key()] = it.value().get<int>();
        else if (problem.empty())
          problem = "\"" + it.key() + "\" is no integer";
      }
    }
  }
  if (problem.empty()) return;
  const std::string copy = storage.KeepAside(kFileName);
  Log::Of(*engine_).Error("preferences: " + storage.folder() + "/" + kFileName + " is damaged (" +
                          problem + "); kept aside as " + (copy.empty() ? "nothing" : copy) +
                          ", using defaults for what could not be read");
  // Rewrite what could be read, so the damage is reported once rather than at every start.
  Write();
}

void Prefs::Write() {
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [k, v] : values_)
    doc[k] = v;
  Storage::Of(*engine_).Write(kFileName, doc);
}

}  // namespace engine
