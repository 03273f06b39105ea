#pragma once
// Picture decoding: PNG, JPEG, GIF and BMP files into tk::Bitmap, at natural size or reduced
// while decoding to the size that is shown.
// Every failure (unreadable file, unknown format, nothing decodable, oversized picture) raises
// DecodeError with a short message meant for the user's error box ("PNG: truncated file").
// A picture damaged or cut off after its first rows comes out with the rows decoded before the
// damage and black below them. No decoder library header is visible from here.
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/bitmap.h"
#include "toolkit/picture.h"

namespace media {

struct DecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The size budget (see docs/BEHAVIOUR.md). A picture shown at natural size holds all of its
// pixels; one only ever shown reduced is decoded a few rows at a time, so it may be larger.
inline constexpr int64_t kMaxFullPixels = 100'000'000;
inline constexpr int64_t kMaxReducedPixels = 400'000'000;
// Memory a decoder may use for itself (rows, a progressive JPEG's coefficients).
inline constexpr int64_t kMaxWorkingBytes = int64_t(400) << 20;

// No limit on the size shown: natural size.
inline constexpr tk::Size kNaturalSize{std::numeric_limits<int>::max(),
                                       std::numeric_limits<int>::max()};

// The size a w x h picture is shown at in a box of `fit`: its own when it fits, else reduced
// with its aspect ratio kept (the picture box's proportional rule).
tk::Size fittedSize(tk::Size natural, tk::Size fit);

enum class FileType { Png, Jpeg, Gif, Bmp };

// The picture file extensions (lower case, dot included) and the type each stands for.
struct PictureExtension {
  std::string_view ext;
  FileType type;
};
inline constexpr PictureExtension kPictureExtensions[] = {
    {".png", FileType::Png}, {".jpg", FileType::Jpeg}, {".jpeg", FileType::Jpeg},
    {".gif", FileType::Gif}, {".bmp", FileType::Bmp},
};

// Whole pictures at natural size. Each has an alpha plane only when some pixel is not opaque.
tk::Bitmap decodePng(std::span<const uint8_t> data);
tk::Bitmap decodeJpeg(std::span<const uint8_t> data);
// The first frame of a GIF on its logical screen; uncovered pixels are transparent (also
// below the rows a damaged frame gave). Frames that all have no delay are tiles of one
// picture: then all of them, composed.
tk::Bitmap decodeGif(std::span<const uint8_t> data);
// Uncompressed 24-bit and 32-bit BI_RGB only (the program's own resources).
tk::Bitmap decodeBmp(std::span<const uint8_t> data);

// A decoded file that keeps its bytes and makes its pixels at the size shown. It decodes once
// now, at the size it gets in a box of `fit`, so that every error shows at once.
std::shared_ptr<const tk::PictureSource> openPicture(
    std::shared_ptr<const std::vector<uint8_t>> bytes, FileType type, tk::Size fit);

// The file type by extension, case-insensitively: .png, .jpg, .jpeg, .gif, .bmp.
FileType fileTypeOf(const std::string& path);
// Reads the file and opens it by its extension, decoded for a box of `fit` (its bitmap() is
// the whole picture at natural size).
tk::Picture loadPicture(const std::string& path, tk::Size fit = kNaturalSize);

}  // namespace media
