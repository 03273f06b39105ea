// SdlBackend: the outside sources the event loop waits on besides the display (the desktop's
// bus). On X they share the loop's one sleep on the X connection; without it (Wayland, where
// SDL sleeps itself) they are looked at on each wake-up the loop has anyway. Windows has no
// such sources (no session bus): the program sets none there, and none is looked at.
#if !defined(_WIN32)
#include <poll.h>
#endif

#include <array>

#include "toolkit/sdl/sdl_state.h"

namespace tk {

using namespace sdl_detail;

namespace {

#if !defined(_WIN32)
// Where the loop has no sleep of its own to share, watches are looked at this often at most:
// a bus message waits no longer than that, and a busy loop pays one poll per this many ms.
constexpr int64_t kWatchLookEveryMs = 10;

using PollList = std::array<pollfd, x11::kMaxExtraFds>;

size_t pollList(const SdlBackend::State& s, PollList& fds) {
  const size_t n = std::min(s.watches.size(), fds.size());
  for (size_t i = 0; i < n; ++i) {
    const Backend::Watch& w = s.watches[i];
    fds[i] = {w.fd, static_cast<short>(POLLIN | (w.writable ? POLLOUT : 0)), 0};
  }
  return n;
}

void queueReady(SdlBackend::State& s, const PollList& fds, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (fds[i].revents == 0) continue;
    Event ev;
    ev.type = Event::Type::Ready;
    ev.fd = fds[i].fd;
    s.pending.push_back(ev);
  }
}

#endif

}  // namespace

void SdlBackend::setWatches(const std::vector<Watch>& watches) { s_->watches = watches; }

#if defined(_WIN32)

// Only ever called with an X connection.
bool sdl_detail::sleepOnDisplay(SdlBackend::State&, int, bool& display) {
  display = false;
  return false;
}

void sdl_detail::takeReadyWatches(SdlBackend::State&, int64_t) {}

#else

bool sdl_detail::sleepOnDisplay(SdlBackend::State& s, int timeoutMs, bool& display) {
  PollList fds{};
  const size_t n = pollList(s, fds);
  const bool woke = x11::waitForInput(s.display, timeoutMs, fds.data(), n);
  s.watchesPolledAt = int64_t(SDL_GetTicks64());
  const size_t before = s.pending.size();
  if (woke) queueReady(s, fds, n);
  // Woken by a watch alone: SDL has nothing new, and asking it can be spared.
  display = woke && s.pending.size() == before;
  return woke;
}

void sdl_detail::takeReadyWatches(SdlBackend::State& s, int64_t now) {
  if (s.watches.empty() || now - s.watchesPolledAt < kWatchLookEveryMs) return;
  s.watchesPolledAt = now;
  PollList fds{};
  const size_t n = pollList(s, fds);
  if (poll(fds.data(), n, 0) > 0) queueReady(s, fds, n);
}

#endif

}  // namespace tk
