#pragma once
// Helpers shared by the decoders (internal to src/media).
#include <cstdint>
#include <string>

#include "media/picture_decoder.h"
#include "toolkit/bitmap.h"

namespace media::detail {

// Throws DecodeError("<format>: <what>").
[[noreturn]] void fail(const char* format, const std::string& what);

// Rejects empty pictures and pictures over the budget for `target`: the full budget when the
// picture is to be held at natural size, the larger one when it is reduced while decoding.
// Called before anything is allocated.
void checkPictureSize(const char* format, int64_t width, int64_t height);
// For a decoder that holds the whole picture (GIF composition, BMP).
void checkFullSize(const char* format, int64_t width, int64_t height);
void checkDecodeSize(const char* format, tk::Size natural, tk::Size target);

// Drops the alpha plane when every pixel is opaque.
void dropOpaqueAlpha(tk::Bitmap& picture);

// Each format's entry points: the natural size from the header, and a decode to exactly
// `target` (at most the natural size). A decode throws only when no row could be decoded.
struct Codec {
  const char* name;
  tk::PictureFormat format;
  tk::Size (*size)(std::span<const uint8_t> data);
  // Given the first kHeadBytes of a longer file, refuses what the whole file would be refused
  // for, with the same message (not this format, a size over the budget); nothing more.
  void (*checkHead)(std::span<const uint8_t> head);
  tk::Bitmap (*decodeAt)(std::span<const uint8_t> data, tk::Size target);
  // A run through the frames of an animated file, or null for a still one.
  std::unique_ptr<tk::PictureAnimation> (*animate)(
      std::shared_ptr<const std::vector<uint8_t>> bytes, tk::Size natural);
};
const Codec& codecFor(FileType type);

// How much of a file is read to judge it before the rest is read.
inline constexpr size_t kHeadBytes = 64 << 10;

tk::Size pngSize(std::span<const uint8_t> data);
void pngCheckHead(std::span<const uint8_t> head);
tk::Bitmap decodePngAt(std::span<const uint8_t> data, tk::Size target);
tk::Size jpegSize(std::span<const uint8_t> data);
void jpegCheckHead(std::span<const uint8_t> head);
tk::Bitmap decodeJpegAt(std::span<const uint8_t> data, tk::Size target);
tk::Size gifSize(std::span<const uint8_t> data);
void gifCheckHead(std::span<const uint8_t> head);
tk::Bitmap decodeGifAt(std::span<const uint8_t> data, tk::Size target);
std::unique_ptr<tk::PictureAnimation> animateGif(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                                 tk::Size natural);
tk::Size bmpSize(std::span<const uint8_t> data);
void bmpCheckHead(std::span<const uint8_t> head);
tk::Bitmap decodeBmpAt(std::span<const uint8_t> data, tk::Size target);

}  // namespace media::detail
