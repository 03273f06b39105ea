// Loading a picture file: read it whole, then decode by its extension.
#include <memory>
#include <vector>

#include "media/decode_support.h"
#include "media/picture_decoder.h"
#include "toolkit/file_names.h"
#include "toolkit/file_read.h"

namespace media {
namespace {

// No picture within our size budget needs a bigger file.
constexpr size_t kMaxFileBytes = size_t(512) << 20;

std::shared_ptr<const std::vector<uint8_t>> readFile(const std::string& path) {
  tk::FileReadResult r = tk::readRegularFile(path, kMaxFileBytes);
  if (!r.ok) throw DecodeError("Cannot open file \"" + path + "\". " + r.error);
  return std::make_shared<const std::vector<uint8_t>>(std::move(r.bytes));
}

}  // namespace

FileType fileTypeOf(const std::string& path) {
  const std::string ext = tk::extensionOf(path);
  for (const auto& e : kPictureExtensions)
    if (tk::lowerAscii(ext) == e.ext) return e.type;
  throw DecodeError("Unknown picture file extension (" + ext + ")");
}

tk::Picture loadPicture(const std::string& path, tk::Size fit) {
  const FileType type = fileTypeOf(path);
  return tk::Picture(openPicture(readFile(path), type, fit), detail::codecFor(type).format);
}

}  // namespace media
