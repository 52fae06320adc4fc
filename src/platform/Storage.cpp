#include "platform/Storage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Marks our temporary files; anything carrying it at start is what a crash left behind.
constexpr const char* kTempMark = ".tmp-";

bool WriteAll(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Copies the regular file `from` to `to`, which must not exist yet, with its permission bits;
// a half-written copy is removed. With plain reads and writes: the standard library's file copy
// goes through a file stream, which would bring the whole of its locale into the browser build.
bool CopyFile(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  std::string chunk(64 * 1024, '\0');
  for (;;) {
    const ssize_t n = ::read(in, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!WriteAll(out, chunk.data(), static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  ::close(in);
  if (::close(out) != 0) ok = false;
  if (!ok) ::unlink(to.c_str());
  return ok;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  // As strftime's "%Y%m%dT%H%M%SZ" (whose browser version is a page of script of its own).
  char buf[80];
  std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

}  // namespace

Storage& Storage::Of(Engine& e) {
  if (Storage* s = e.TryGet<Storage>()) return *s;
  return e.Provide(std::unique_ptr<Storage>(new Storage(e)));
}

std::string Storage::DefaultFolder() {
#ifdef __EMSCRIPTEN__
  return "/save";
#else
  // The folder the window has always kept saves in (organisation and game both "Placecards"),
  // so that no player's progress is left behind in another one.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (fs::path(xdg) / "Placecards" / "Placecards").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "Placecards" / "Placecards").string();
  return "";
#endif
}

void Storage::SetFolder(const std::string& folder) {
  folder_ = folder;
  swept_ = 0;
  kept_.clear();
  notice_.clear();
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
  const std::string path = PathOf(fileName);
  auto damaged = [&r](std::string why) {
    r.status = ReadResult::Status::kCorrupt;
    r.problem = std::move(why);
    return r;
  };
  // Non-blocking: a FIFO put in the file's place would otherwise wait for a writer for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return r;  // nothing saved yet
    const int err = errno;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      return damaged("it is a folder, not a file");
    r.status = ReadResult::Status::kUnreadable;
    r.problem = std::string("cannot be opened: ") + std::strerror(err);
    return r;
  }
  struct stat st {};
  std::string why;
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    r.status = ReadResult::Status::kUnreadable;
    r.problem = std::string("cannot be read: ") + std::strerror(err);
    return r;
  }
  if (S_ISDIR(st.st_mode)) {
    why = "it is a folder, not a file";
  } else if (S_ISFIFO(st.st_mode)) {
    why = "it is a pipe (FIFO), not a file";
  } else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
    why = "it is a device, not a file";
  } else if (S_ISSOCK(st.st_mode)) {
    why = "it is a socket, not a file";
  } else if (!S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
  } else if (st.st_size > kMaxFileBytes) {
    why = "it is " + std::to_string(static_cast<long long>(st.st_size)) + " bytes, more than the " +
          std::to_string(kMaxFileBytes) + " a save can hold";
  }
  if (!why.empty()) {
    ::close(fd);
    return damaged(why);
  }
  // Read at most one byte past the limit: a file that grows while it is read is still bounded.
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char chunk[16384];
  bool failed = false;
  while (text.size() <= static_cast<size_t>(kMaxFileBytes)) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      failed = true;
      break;
    }
    if (n == 0) break;
    text.append(chunk, static_cast<size_t>(n));
  }
  const int readErr = errno;
  ::close(fd);
  if (failed) {
    r.status = ReadResult::Status::kUnreadable;
    r.problem = std::string("cannot be read: ") + std::strerror(readErr);
    return r;
  }
  if (text.size() > static_cast<size_t>(kMaxFileBytes))
    return damaged("it is more than the " + std::to_string(kMaxFileBytes) +
                   " bytes a save can hold");
  try {
    r.doc = nlohmann::json::parse(text);
    r.status = ReadResult::Status::kOk;
  } catch (const nlohmann::json::exception& e) {
    r.status = ReadResult::Status::kCorrupt;
    r.doc = nullptr;
    r.problem = e.what();
  }
  return r;
}

void Storage::Keep(const std::string& fileName) {
  if (!isKept(fileName)) kept_.push_back(fileName);
}

bool Storage::isKept(const std::string& fileName) const {
  return std::find(kept_.begin(), kept_.end(), fileName) != kept_.end();
}

bool Storage::Write(const std::string& fileName, const nlohmann::json& doc) {
  if (folder_.empty()) return true;
  if (isKept(fileName)) return false;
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
    notice_ = "Progress cannot be saved right now (" + reason + ")";
    return false;
  };

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC, 0644);
  if (fd < 0) return fail("write");
  if (!WriteAll(fd, data.data(), data.size())) {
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
  struct stat st {};
  if (::lstat(source.c_str(), &st) != 0) return "";
  std::error_code ec;
  std::string copy = source + ".corrupt-" + UtcStamp();
  for (int n = 2; fs::exists(fs::symlink_status(copy, ec)); ++n)
    copy = source + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
  // stat, not lstat: a link to a readable file of sane size is copied like the file itself.
  struct stat target {};
  const bool plain = ::stat(source.c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
                     target.st_size <= kMaxFileBytes;
  if (plain) {
    if (!CopyFile(source, copy)) return "";
  } else {
    fs::rename(source, copy, ec);
    if (ec) return "";
  }
  return copy;
}

bool Storage::ReadEntries(
    const std::string& fileName, const std::string& what, const std::string& refusal,
    const std::function<bool(const std::string& key, const nlohmann::json& value)>& take) {
  ReadResult r = Read(fileName);
  if (r.status == ReadResult::Status::kMissing) return false;
  if (r.status == ReadResult::Status::kUnreadable) {
    // It may hold everything the player earned: never written over, never moved, this session.
    Keep(fileName);
    Log::Of(*engine_).Error(what + ": " + folder_ + "/" + fileName + " " + r.problem +
                            "; it is left untouched and nothing is saved over it until the next "
                            "start, using defaults meanwhile");
    notice_ = "Your saved progress could not be read; it is kept and nothing is saved this time";
    return false;
  }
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
  if (notice_.empty()) notice_ = "A damaged save was found and kept aside; some progress may reset";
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
