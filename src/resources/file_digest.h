#pragma once
// A 64-bit digest of a file's bytes: tells one version of a font file from another. Not a
// cryptographic hash; it only has to differ between the versions of a file a machine may
// carry. Shared by the build tool (which records the digests of the files the program was
// built with) and the program (which checks the files it finds against them).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace resources {

inline uint64_t fileDigest(std::span<const unsigned char> bytes) {
  constexpr uint64_t kPrime = 0x100000001b3ull;
  uint64_t h = 0xcbf29ce484222325ull ^ uint64_t(bytes.size());
  size_t i = 0;
  // Eight bytes a step; the shift folds the high bits back down, which a multiplication alone
  // never carries there.
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t w = 0;
    std::memcpy(&w, bytes.data() + i, 8);
    h = (h ^ w) * kPrime;
    h ^= h >> 29;
  }
  for (; i < bytes.size(); ++i) {
    h = (h ^ bytes[i]) * kPrime;
    h ^= h >> 29;
  }
  return h;
}

}  // namespace resources
