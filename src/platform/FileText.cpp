#include "platform/FileText.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

bool ReadWholeFile(const std::string& path, std::string& out) {
  return ReadFileAt(path, out) == FileRead::kRead;
}

FileRead ReadFileAt(const std::string& path, std::string& out) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::kMissing : FileRead::kFailed;
  // Sized from the file itself (a byte more, so that the read meeting its end needs no room
  // made), and read straight into the text. The size comes from seeking to the end and back:
  // in the browser those are answered from the open file, where fstat looks its path up again
  // (a call out to the page each step of the way).
  // A folder may answer with no size or a made-up one (ext4 says "the largest offset"): past
  // 64 MB the text grows as it is read instead.
  constexpr off_t kMostRoom = off_t{64} << 20;
  size_t room = 64 * 1024;
  const off_t end = ::lseek(fd, 0, SEEK_END);
  if (end >= 0) {
    if (::lseek(fd, 0, SEEK_SET) != 0) {
      ::close(fd);
      return FileRead::kFailed;
    }
    if (end < kMostRoom) room = static_cast<size_t>(end) + 1;
  }
  out.resize(room);
  size_t got = 0;
  int failed = 0;
  for (;;) {
    // A file that grew since, or one whose size the system does not give: read on to its end.
    if (got == out.size()) out.resize(out.size() * 2);
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      failed = errno;
      break;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (failed) {
    out.clear();
    // A folder opens for reading as a file does, and says what it is at its first read.
    return failed == EISDIR ? FileRead::kFolder : FileRead::kFailed;
  }
  out.resize(got);
  return FileRead::kRead;
}

}  // namespace engine
