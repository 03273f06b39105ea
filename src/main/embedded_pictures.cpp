/*
 * The name's ending picks the decoder: lower-case .bmp goes to the BMP decoder, every other name
 * to PNG, whatever the bytes hold.
 */
#include "main/embedded_pictures.h"

#include "media/picture_decoder.h"
#include "resources/resources.h"

namespace artpack {

tk::Picture EmbeddedPicture(std::string_view name) {
  const auto bytes = resources::find(name);
  if (bytes.empty()) return {};
  const bool bmp = name.ends_with(".bmp");
  return tk::Picture(bmp ? media::decodeBmp(bytes) : media::decodePng(bytes),
                     bmp ? tk::PictureFormat::Bitmap : tk::PictureFormat::Png);
}

}  // namespace artpack
