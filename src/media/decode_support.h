#pragma once
// Helpers shared by the decoders (internal to src/media).
#include <cstdint>
#include <string>

#include "media/picture_decoder.h"
#include "toolkit/bitmap.h"

namespace media::detail {

// Throws DecodeError("<format>: <what>").
[[noreturn]] void fail(const char* format, const std::string& what);

// Rejects empty pictures and pictures over the size budget, before anything is allocated.
void checkPictureSize(const char* format, int64_t width, int64_t height);

// Drops the alpha plane when every pixel is opaque.
void dropOpaqueAlpha(tk::Bitmap& picture);

}  // namespace media::detail
