#include "platform/FileText.hpp"

#include <cstdio>
#include <memory>

namespace engine {

bool ReadWholeFile(const std::string& path, std::string& out) {
  out.clear();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return false;
  char chunk[64 * 1024];
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, f.get());
    out.append(chunk, n);
    if (n < sizeof chunk) break;
  }
  if (std::ferror(f.get())) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace engine
