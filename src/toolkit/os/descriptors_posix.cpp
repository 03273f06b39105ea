/*
 * Polls the wanted descriptors once with a zero timeout and matches the answers to them by index.
 */
#include <poll.h>

#include <cstddef>

#include "toolkit/os/descriptors.h"

namespace tk::os {

std::vector<bool> readyNow(const std::vector<DescriptorWanted>& wanted) {
  std::vector<pollfd> fds;
  fds.reserve(wanted.size());
  for (const DescriptorWanted& w : wanted)
    fds.push_back({w.fd, static_cast<short>(POLLIN | (w.writable ? POLLOUT : 0)), 0});
  if (fds.empty() || poll(fds.data(), fds.size(), 0) <= 0) return {};
  std::vector<bool> ready(fds.size());
  // An error or a hang-up also sets revents, so it counts as ready without having been asked for.
  for (std::size_t i = 0; i < fds.size(); ++i) ready[i] = fds[i].revents != 0;
  return ready;
}

}  // namespace tk::os
