// PNG files as small as a picture allows, for the files a player downloads (the app icons): a
// palette of at most 256 colours where the picture has no more, each row's filter chosen by
// trying them, and our own deflate with dynamic codes. Screenshots keep the plain WritePng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Renderer.hpp"  // Bitmap

namespace engine {

class PngPacker {
 public:
  /// The picture with at most `colours` colours (2 to 256), each pixel moved to the nearest of
  /// them; a picture that has no more than that many comes back unchanged. Clear pixels become
  /// one clear colour. Meant for pictures with few colours each (icons, flat art): a photo
  /// would band.
  static Bitmap FewerColours(const Bitmap& image, int colours = 256);

  /// The PNG file's bytes for `image`, lossless: indexed colour when it has at most 256
  /// colours, else RGB or RGBA. Empty when `image` is empty or its pixels are missing.
  static std::vector<uint8_t> Encode(const Bitmap& image);

  /// Writes Encode(image) to `path`. False (nothing useful written) when it cannot.
  static bool Write(const std::string& path, const Bitmap& image);

  /// `size` bytes as a zlib stream (deflate with dynamic codes, a 32 KiB window).
  static std::vector<uint8_t> Compress(const uint8_t* data, size_t size);
};

}  // namespace engine
