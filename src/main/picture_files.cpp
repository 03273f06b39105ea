/*
 * Loads a picture file and labels it with a format taken from the lower-cased extension, where
 * anything but .png, .jpg, .jpeg and .gif counts as Bitmap.
 */
#include "main/picture_files.h"

#include <algorithm>

#include "media/picture_decoder.h"

namespace artpack {

tk::Picture LoadPictureFile(const std::string& path) {
  // Without a dot find_last_of returns npos, so min gives path.size() and ext is empty.
  std::string ext = path.substr(std::min(path.size(), path.find_last_of('.')));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const tk::PictureFormat format = ext == ".png"                      ? tk::PictureFormat::Png
                                   : ext == ".jpg" || ext == ".jpeg" ? tk::PictureFormat::Jpeg
                                   : ext == ".gif"                   ? tk::PictureFormat::Gif
                                                                     : tk::PictureFormat::Bitmap;
  return tk::Picture(media::loadPictureFile(path), format);
}

}  // namespace artpack
