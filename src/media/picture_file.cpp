// Loading a picture file: read it whole, then decode by its extension.
#include <memory>
#include <vector>

#include "media/decode_support.h"
#include "media/picture_decoder.h"
#include "toolkit/file_read.h"

namespace media {
namespace {

// No picture within our size budget needs a bigger file.
constexpr size_t kMaxFileBytes = size_t(512) << 20;

struct Extension {
  const char* name;
  FileType type;
};
constexpr Extension kExtensions[] = {
    {".png", FileType::Png}, {".jpg", FileType::Jpeg}, {".jpeg", FileType::Jpeg},
    {".gif", FileType::Gif}, {".bmp", FileType::Bmp},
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

std::shared_ptr<const std::vector<uint8_t>> readFile(const std::string& path) {
  tk::FileReadResult r = tk::readRegularFile(path, kMaxFileBytes);
  if (!r.ok) throw DecodeError("Cannot open file \"" + path + "\". " + r.error);
  return std::make_shared<const std::vector<uint8_t>>(std::move(r.bytes));
}

}  // namespace

FileType fileTypeOf(const std::string& path) {
  const std::string ext = extensionOf(path);
  for (const auto& e : kExtensions)
    if (lowerAscii(ext) == e.name) return e.type;
  throw DecodeError("Unknown picture file extension (" + ext + ")");
}

tk::Picture loadPicture(const std::string& path, tk::Size fit) {
  const FileType type = fileTypeOf(path);
  return tk::Picture(openPicture(readFile(path), type, fit), detail::codecFor(type).format);
}

}  // namespace media
