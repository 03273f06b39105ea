// Loading a picture file: read it whole, then decode by its extension.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "media/picture_decoder.h"
#include "toolkit/file_read.h"

namespace media {
namespace {

// No picture within our size budget needs a bigger file.
constexpr size_t kMaxFileBytes = size_t(512) << 20;

using Decoder = tk::Bitmap (*)(std::span<const uint8_t>);

struct Extension {
  const char* name;
  Decoder decode;
};
constexpr Extension kExtensions[] = {
    {".png", decodePng}, {".jpg", decodeJpeg}, {".jpeg", decodeJpeg},
    {".gif", decodeGif}, {".bmp", decodeBmp},
};

// The extension of the file name (not of a folder), dot included; empty when it has none.
std::string extensionOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return path.substr(dot);
}

std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

Decoder decoderFor(const std::string& path) {
  const std::string ext = extensionOf(path);
  for (const auto& e : kExtensions)
    if (lowerAscii(ext) == e.name) return e.decode;
  throw DecodeError("Unknown picture file extension (" + ext + ")");
}

std::vector<uint8_t> readFile(const std::string& path) {
  tk::FileReadResult r = tk::readRegularFile(path, kMaxFileBytes);
  if (!r.ok) throw DecodeError("Cannot open file \"" + path + "\". " + r.error);
  return std::move(r.bytes);
}

}  // namespace

tk::Bitmap loadPictureFile(const std::string& path) {
  const Decoder decode = decoderFor(path);
  const std::vector<uint8_t> bytes = readFile(path);
  return decode(bytes);
}

}  // namespace media
