#pragma once
// Loading a picture file into a picture object: the decoder is chosen by the file's extension.
#include <string>

#include "toolkit/picture.h"

namespace artpack {

// Decodes the file for a box of `fit` (a picture larger than that is decoded reduced, keeping
// the file to decode again should a larger box ask). Throws media::DecodeError (a
// std::runtime_error) with a message for the user on failure.
tk::Picture LoadPictureFile(const std::string& path, tk::Size fit);

// The size boxes that show text art at natural size up to the screen's width ask for.
tk::Size TextArtFit(int screenWidth);

}  // namespace artpack
