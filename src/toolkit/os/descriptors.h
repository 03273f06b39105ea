#pragma once
// Waiting on the file descriptors another service hands the loop (the session bus's
// connection): which of them is ready now, without waiting.
#include <cstddef>
#include <vector>

namespace tk::os {

struct DescriptorWanted {
  int fd = -1;
  bool writable = false;  // ready also when it can be written
};

// For each descriptor in `wanted`, whether it can be read (or written, when asked) now.
// Empty when none is ready. Windows hands the loop no descriptors (there is no session bus),
// so there nothing is ever ready.
std::vector<bool> readyNow(const std::vector<DescriptorWanted>& wanted);

}  // namespace tk::os
