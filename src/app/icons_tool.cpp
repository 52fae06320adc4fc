// Writes the game's app icons as PNG files for the browser build's page and manifest:
//   placecards-icons OUT_DIR [DATA_DIR]
// The build runs it, so the icons always show the game's current art.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/art/AppIcon.hpp"
#include "app/art/PictureArt.hpp"
#include "content/DataFolder.hpp"
#include "platform/PngPacker.hpp"
#include "platform/Renderer.hpp"

namespace {

struct IconFile {
  const char* name;
  int size;
  AppIcon::Shape shape;
};

// The sizes the platforms ask for: 192 and 512 for the manifest (plain and maskable), 180 for
// an iPhone's home screen, 48 for a browser tab.
constexpr IconFile kFiles[] = {
    {"icon-192.png", 192, AppIcon::Shape::Rounded},
    {"icon-512.png", 512, AppIcon::Shape::Rounded},
    {"icon-maskable-192.png", 192, AppIcon::Shape::FullBleed},
    {"icon-maskable-512.png", 512, AppIcon::Shape::FullBleed},
    {"apple-touch-icon.png", 180, AppIcon::Shape::FullBleed},
    {"favicon.png", 48, AppIcon::Shape::Rounded},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: placecards-icons OUT_DIR [DATA_DIR]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  PictureArt art(argc > 2 ? argv[2] : DataFolder::BuiltIn());
  if (!art.LoadCharacters()) {
    std::fprintf(stderr, "placecards-icons: the characters cannot be read\n");
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  for (const IconFile& f : kFiles) {
    const std::string path = (out / f.name).string();
    // At most 256 colours: the icons are flat art with smooth edges, so a palette keeps every
    // pixel within a step or two of its drawn colour and halves the files a first visit sends.
    const engine::Bitmap icon = AppIcon::Draw(art, f.size, f.shape);
    if (!engine::PngPacker::Write(path, engine::PngPacker::FewerColours(icon, 256))) {
      std::fprintf(stderr, "placecards-icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
