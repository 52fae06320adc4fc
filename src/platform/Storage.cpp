#include "platform/Storage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Marks our temporary files; anything carrying it at start is what a crash left behind.
constexpr const char* kTempMark = ".tmp-";

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

}  // namespace

Storage& Storage::Of(Engine& e) {
  if (Storage* s = e.TryGet<Storage>()) return *s;
  return e.Provide(std::unique_ptr<Storage>(new Storage(e)));
}

std::string Storage::DefaultFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (fs::path(xdg) / "placecards").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "placecards").string();
  return "";
}

void Storage::SetFolder(const std::string& folder) {
  folder_ = folder;
  swept_ = 0;
  if (!folder_.empty()) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) Log::Of(*engine_).Error("storage: cannot create " + folder_ + ": " + ec.message());
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.find(kTempMark) == std::string::npos || !it->is_regular_file(ec)) continue;
      if (fs::remove(it->path(), ec)) ++swept_;
    }
  }
  // Copied: a listener may add another.
  auto listeners = folderListeners_;
  for (auto& l : listeners)
    l.second();
}

std::string Storage::PathOf(const std::string& fileName) const {
  return (fs::path(folder_) / fileName).string();
}

Storage::ReadResult Storage::Read(const std::string& fileName) const {
  ReadResult r;
  if (folder_.empty()) return r;
  std::ifstream in(PathOf(fileName), std::ios::binary);
  if (!in) return r;
  std::stringstream text;
  text << in.rdbuf();
  try {
    r.doc = nlohmann::json::parse(text.str());
    r.status = ReadResult::Status::kOk;
  } catch (const nlohmann::json::exception& e) {
    r.status = ReadResult::Status::kCorrupt;
    r.doc = nullptr;
    r.problem = e.what();
  }
  return r;
}

bool Storage::Write(const std::string& fileName, const nlohmann::json& doc) {
  if (folder_.empty()) return true;
  // Keys are the player's data: text that is not valid UTF-8 is stored replaced, never refused.
  const std::string data = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  const std::string target = PathOf(fileName);
  const std::string temp = target + kTempMark + std::to_string(::getpid()) + "-" +
                           std::to_string(++tempCounter_) + "-" +
                           std::to_string(static_cast<long long>(std::time(nullptr)));
  auto stop = [&](WriteStep step) { return faultHook_ && !faultHook_(step, temp); };
  auto fail = [&](const char* what) {
    const std::string reason = std::strerror(errno);
    ::unlink(temp.c_str());
    Log::Of(*engine_).Error("storage: cannot " + std::string(what) + " " + target + ": " + reason);
    return false;
  };

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC, 0644);
  if (fd < 0) return fail("write");
  if (!WriteAll(fd, data)) {
    ::close(fd);
    return fail("write");
  }
  if (stop(WriteStep::kTempWritten)) {
    ::close(fd);
    return false;
  }
  if (::fsync(fd) != 0) {
    ::close(fd);
    return fail("sync");
  }
  if (::close(fd) != 0) return fail("write");
  if (stop(WriteStep::kTempSynced)) return false;
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail("replace");
  if (stop(WriteStep::kRenamed)) return false;
  // The rename is durable only once the folder itself is synced. Some file systems (the browser's
  // store among them) cannot sync a folder; the file is already in place, so that is no error.
  int dir = ::open(folder_.c_str(), O_RDONLY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  if (stop(WriteStep::kFolderSynced)) return false;
  if (afterWrite_) afterWrite_(target);
  return true;
}

std::string Storage::KeepAside(const std::string& fileName) {
  if (folder_.empty()) return "";
  const std::string source = PathOf(fileName);
  std::error_code ec;
  if (!fs::exists(source, ec)) return "";
  std::string copy = source + ".corrupt-" + UtcStamp();
  for (int n = 2; fs::exists(copy, ec); ++n)
    copy = source + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
  fs::copy_file(source, copy, ec);
  if (ec) return "";
  return copy;
}

bool Storage::ReadEntries(
    const std::string& fileName, const std::string& what, const std::string& refusal,
    const std::function<bool(const std::string& key, const nlohmann::json& value)>& take) {
  ReadResult r = Read(fileName);
  if (r.status == ReadResult::Status::kMissing) return false;
  std::string problem = r.problem;
  if (r.status == ReadResult::Status::kOk) {
    if (!r.doc.is_object()) {
      problem = "not a JSON object";
    } else {
      for (auto it = r.doc.begin(); it != r.doc.end(); ++it)
        if (!take(it.key(), it.value()) && problem.empty())
          problem = "\"" + it.key() + "\"" + refusal;
    }
  }
  if (problem.empty()) return false;
  const std::string copy = KeepAside(fileName);
  Log::Of(*engine_).Error(what + ": " + folder_ + "/" + fileName + " is damaged (" + problem +
                          "); kept aside as " + (copy.empty() ? "nothing" : copy) +
                          ", using defaults for what could not be read");
  return true;
}

bool Storage::FitsInt(const nlohmann::json& v) {
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max());
  if (!v.is_number_integer()) return false;
  const int64_t i = v.get<int64_t>();
  return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}

int Storage::AddFolderListener(std::function<void()> fn) {
  folderListeners_.emplace_back(nextListener_, std::move(fn));
  return nextListener_++;
}

void Storage::RemoveFolderListener(int id) {
  std::erase_if(folderListeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace engine
