#pragma once
// Loading a picture file into a picture object: the decoder is chosen by the file's extension.
#include <string>

#include "toolkit/picture.h"

namespace artpack {

// Throws media::DecodeError (a std::runtime_error) with a message for the user on failure.
tk::Picture LoadPictureFile(const std::string& path);

}  // namespace artpack
