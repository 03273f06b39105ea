#pragma once
// Files whose headers claim another size than their data holds: budget and damage fixtures.
#include <cstdint>

#include "fixtures.h"

namespace media::testing {

uint32_t crc32(const uint8_t* p, size_t n);
void putBe16(Bytes& b, size_t at, uint32_t v);
void putBe32(Bytes& b, size_t at, uint32_t v);
void putLe16(Bytes& b, size_t at, uint32_t v);
void putLe32(Bytes& b, size_t at, uint32_t v);

// A valid PNG whose IHDR (with a correct CRC) claims w x h; its IDAT stays that of 8x8.
Bytes pngClaiming(uint32_t w, uint32_t h);
// A JPEG of 8x8 whose frame header claims w x h.
Bytes jpegClaiming(uint32_t w, uint32_t h);

}  // namespace media::testing
