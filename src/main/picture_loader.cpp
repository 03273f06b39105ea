/*
 * Hands path and box to the media decoder; text art is limited by width alone.
 */
#include "main/picture_loader.h"

#include <limits>

#include "media/picture_decoder.h"

namespace artpack {

tk::Picture LoadPictureFile(const std::string& path, tk::Size fit) {
  return media::loadPicture(path, fit);
}

tk::Size TextArtFit(int screenWidth) { return {screenWidth, std::numeric_limits<int>::max()}; }

}  // namespace artpack
