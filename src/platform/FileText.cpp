#include "platform/FileText.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

bool ReadWholeFile(const std::string& path, std::string& out) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  // Sized from the file itself (a byte more, so that the read meeting its end needs no room
  // made), and read straight into the text: in the browser each call is a call out to the page.
  struct stat st {};
  size_t room = 64 * 1024;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0)
    room = static_cast<size_t>(st.st_size) + 1;
  out.resize(room);
  size_t got = 0;
  bool failed = false;
  for (;;) {
    // A file that grew since, or one whose size the system does not give: read on to its end.
    if (got == out.size()) out.resize(out.size() * 2);
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      failed = true;
      break;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (failed) {
    out.clear();
    return false;
  }
  out.resize(got);
  return true;
}

}  // namespace engine
