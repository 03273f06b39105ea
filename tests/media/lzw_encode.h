#pragma once
// A GIF LZW encoder of the tests' own, for any minimum code size from 2 to 11: giflib's
// encoder writes at most 8.
#include <cstdint>

#include "fixtures.h"

namespace media::testing {

// The minimum code size byte, the data sub-blocks and the empty one that ends them.
Bytes lzwData(const Bytes& indices, int minCodeSize);
// `gif` with the LZW data of frame `frame` replaced by `data`.
Bytes withFrameData(const Bytes& gif, int frame, const Bytes& data);

}  // namespace media::testing
