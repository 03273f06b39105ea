/*
 * Each step before the due time does nothing; a later one checks the open device or tries to open
 * one, then sets the next due time.
 */
#include "audio/device_keeper.h"

#include "audio/retry_schedule.h"

namespace audio {

DeviceKeeper::Outcome DeviceKeeper::step(int64_t nowMs) {
  if (nowMs < dueMs_) return Outcome::None;
  if (open_) {
    if (!device_.lost()) {
      dueMs_ = nowMs + kWatchMs;
      return Outcome::None;
    }
    device_.close();
    open_ = false;
    failures_ = 0;
    dueMs_ = nowMs;  // try again at once: a device may already be there
    return Outcome::Lost;
  }
  if (device_.open()) {
    open_ = true;
    failures_ = 0;
    dueMs_ = nowMs + kWatchMs;
    return Outcome::Opened;
  }
  // The outage counts from its first failed try, which therefore waits 250 ms.
  if (failures_ == 0) outageSinceMs_ = nowMs;
  ++failures_;
  dueMs_ = nowMs + retryDelayMs(failures_, nowMs - outageSinceMs_);
  return Outcome::OpenFailed;
}

void DeviceKeeper::shutDown() {
  if (open_) device_.close();
  open_ = false;
}

}  // namespace audio
