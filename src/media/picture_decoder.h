#pragma once
// Picture decoding: PNG, JPEG, GIF and BMP files into tk::Bitmap.
// Every failure (unreadable file, unknown format, corrupt or oversized picture) raises
// DecodeError with a short message meant for the user's error box ("PNG: truncated file").
// No decoder library header is visible from here.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "toolkit/bitmap.h"

namespace media {

struct DecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Our size budget for any decoded picture.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr int64_t kMaxPicturePixels = 100'000'000;

// Each returns a picture with an alpha plane only when some pixel is not fully opaque.
tk::Bitmap decodePng(std::span<const uint8_t> data);
tk::Bitmap decodeJpeg(std::span<const uint8_t> data);
// First frame of an animated GIF, placed on the logical screen; uncovered pixels are transparent.
tk::Bitmap decodeGif(std::span<const uint8_t> data);
// Uncompressed 24-bit and 32-bit BI_RGB only (the program's own resources).
tk::Bitmap decodeBmp(std::span<const uint8_t> data);

// Reads the file and picks the decoder by its extension, case-insensitively:
// .png, .jpg, .jpeg, .gif, .bmp.
tk::Bitmap loadPictureFile(const std::string& path);

}  // namespace media
