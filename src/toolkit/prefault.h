#pragma once
// Fresh memory costs a page fault every 4 KiB on first touch; on some machines that costs more
// than decoding into it. For a large buffer, ask for huge pages and fault it in with one call
// (both are hints: where not offered, nothing changes).
#include <cstddef>

namespace tk {

// Buffers from this size on are worth it.
inline constexpr size_t kPrefaultFrom = size_t(4) << 20;

// Call on a fresh allocation before its first write.
void prefaultLarge(void* start, size_t bytes);

}  // namespace tk
