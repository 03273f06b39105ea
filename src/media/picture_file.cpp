// Loading a picture file: its head is judged first, so that junk or a picture over the
// budget is refused before a large file is read; then it is read whole and decoded by its
// extension.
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

std::shared_ptr<const std::vector<uint8_t>> readFile(const std::string& path,
                                                     const detail::Codec& codec) {
  const tk::RegularFile file(path, kMaxFileBytes);
  if (!file.ok()) throw DecodeError("Cannot open file \"" + path + "\". " + file.error());
  std::vector<uint8_t> head = file.readHead(detail::kHeadBytes);
  if (head.size() < file.size()) codec.checkHead(head);
  return std::make_shared<const std::vector<uint8_t>>(file.readAll(std::move(head)));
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
  const detail::Codec& codec = detail::codecFor(type);
  return tk::Picture(openPicture(readFile(path, codec), type, fit), codec.format);
}

}  // namespace media
