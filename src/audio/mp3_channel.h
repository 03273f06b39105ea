// MPEG audio streams (MP3, and MP2/MP1 alike) through libmpg123, always 44100 Hz stereo,
// decoded from the file as they play: a file of any size is a stream.
#pragma once

#include <cstdint>
#include <memory>

#include "audio/channel.h"
#include "toolkit/file_read.h"

namespace audio {

// Consecutive frames of one layer, rate and channel mode, each starting where the one before
// ended, that a file must begin with (after an ID3v2 tag and at most kMp3ResyncLimit bytes of
// junk).
constexpr int kMp3FramesToAccept = 4;
constexpr long kMp3ResyncLimit = 4096;

// Null when the file is empty or not MPEG audio by the test above (which reads only its
// head). With kLoop the stream starts again at its end.
std::unique_ptr<Channel> openMp3(std::shared_ptr<const tk::RegularFile> file, uint32_t flags);

}  // namespace audio
