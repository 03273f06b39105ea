#include "main/entry_kind.h"

#include "media/picture_decoder.h"
#include "player/player.h"
#include "toolkit/file_names.h"

namespace artpack {
namespace {

// The preview keeps one decoder a picture format; a format it has no decoder for (the
// catalogue never lists one) is no entry to act on.
EntryKind PictureKind(media::FileType type) {
  switch (type) {
    case media::FileType::Jpeg:
      return EntryKind::Jpeg;
    case media::FileType::Gif:
      return EntryKind::Gif;
    case media::FileType::Png:
      return EntryKind::Png;
    case media::FileType::Bmp:
      break;
  }
  return EntryKind::None;
}

}  // namespace

EntryKind KindOf(const std::string& entry) {
  for (const media::PictureExtension& e : media::kPictureExtensions)
    if (tk::HasExtension(entry, e.ext)) return PictureKind(e.type);
  for (std::string_view ext : kModuleExtensions)
    if (tk::HasExtension(entry, ext)) return EntryKind::Module;
  return Player::IsMp3Name(entry) ? EntryKind::Mp3 : EntryKind::None;
}

}  // namespace artpack
