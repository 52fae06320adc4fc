/*
 * Answers reads from a map in memory and writes the whole map out when a key changes. The first
 * call to Of creates and loads the store; later folder changes reload it, dropping values held
 * only in memory.
 */
#include "platform/Prefs.hpp"

#include "platform/Engine.hpp"
#include "platform/Storage.hpp"

namespace engine {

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
  // A value the file already holds costs no write.
  if (auto it = values_.find(key); it != values_.end() && it->second == value && !unwritten_)
    return;
  values_[key] = value;
  Write();
}

void Prefs::DeleteKey(const std::string& key) {
  // Erasing an absent key returns 0, so nothing is written.
  if (values_.erase(key)) Write();
}

void Prefs::Reload() {
  values_.clear();
  const bool damaged =
      Storage::Of(*engine_).ReadEntries(kFileName, "preferences", " is no integer",
                                        [this](const std::string& key, const nlohmann::json& v) {
                                          if (!Storage::FitsInt(v)) return false;
                                          values_[key] = v.get<int>();
                                          return true;
                                        });
  // The map holds just the entries that passed, so this write leaves the others out.
  if (damaged) Write();
}

void Prefs::Write() {
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [k, v] : values_)
    doc[k] = v;
  // After a refused write, setting an unchanged value tries the disk again instead of returning
  // early.
  unwritten_ = !Storage::Of(*engine_).Write(kFileName, doc);
}

}  // namespace engine
