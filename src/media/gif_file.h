#pragma once
// A GIF file read record by record through giflib (internal to src/media): frame headers with
// their graphics control, the loop count, and each frame's palette indices as far as they can
// be decoded. Only opening the file throws; damage further on is reported, so that callers
// can keep what was decoded before it.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "media/gif_lzw.h"
#include "toolkit/bitmap.h"

struct GifFileType;  // giflib's reader, kept out of sight

namespace media::detail::gif {

inline constexpr const char* kFormat = "GIF";

enum class Disposal { Keep, Background, Previous };

// What a graphics control extension says about the frame that follows it.
struct FrameControl {
  Disposal disposal = Disposal::Keep;
  int delayCs = 0;  // hundredths of a second
  int transparent = -1;
};

struct FrameHeader {
  FrameControl control;
  tk::Rect bounds;  // on the logical screen, before clipping
  bool interlaced = false;
  std::array<tk::Color, 256> palette{};  // indices the file's table does not name are black
};

// The rows of one frame that lie on the screen, as palette indices.
struct FramePixels {
  tk::Rect area;                 // the frame's bounds clipped to the screen
  std::vector<uint8_t> indices;  // area.width() x area.height()
  std::vector<uint8_t> decoded;  // per row of `area`: 1 once decoded
  int rowsDecoded = 0;           // of all the frame's rows, on the screen or not
};

enum class Next { Frame, End, Damaged };

// NOTE: giflib keeps a small record of every frame it has read (with a copy of its local
// palette) until the reader is closed, so a reader lives for one run through the file.
class GifFile {
 public:
  // Throws DecodeError when the header or the screen descriptor cannot be read.
  explicit GifFile(std::span<const uint8_t> data);
  ~GifFile();
  GifFile(const GifFile&) = delete;
  GifFile& operator=(const GifFile&) = delete;

  tk::Size screen() const;
  tk::Color background() const;
  // The NETSCAPE2.0 loop count once its extension has been read: 0 = forever.
  std::optional<int> loopCount() const { return loopCount_; }

  // Reads the records up to the next frame's pixels. End: the trailer, or data that stops
  // between two records (many files lack the trailer).
  Next nextFrame(FrameHeader& header);
  // Decodes the frame whose header was just read; false when damage stopped it early. Rows
  // decoded before the damage are kept either way.
  bool readPixels(const FrameHeader& header, FramePixels& out);
  // Skips the rest of the frame's data without decoding it; false on damage.
  bool skipPixels();

  // Why the last call failed, in the user's words ("truncated file", "damaged file (...)").
  const std::string& error() const { return error_; }

  struct Source;  // where giflib reads from (defined with the reader)

 private:
  bool check(int result);
  bool failWith(std::string message);
  bool readExtension(FrameControl& control);
  // 0: giflib decodes the frame; kOwnLzwMin..kOwnLzwMax: we do; -1: refused.
  int lzwCodeSize(size_t descriptorAt, size_t& codeSizeAt);
  bool readImageDesc(size_t descriptorAt);
  bool ownFault();

  std::unique_ptr<Source> source_;
  ::GifFileType* gif_ = nullptr;
  std::optional<int> loopCount_;
  std::optional<Lzw> lzw_;  // the frame being read when giflib refused its code size
  std::string error_;
};

// One pass over the file's structure without decoding pixels.
struct Outline {
  int frames = 0;  // frames whose header could be read
  bool allDelaysZero = true;
  std::optional<int> loopCount;
};
Outline outline(std::span<const uint8_t> data);

}  // namespace media::detail::gif
