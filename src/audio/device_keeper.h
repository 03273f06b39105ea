// Keeps a sound device open: opens one when there is none, notices when the open one stops
// playing (a sound server that died, a card unplugged), closes it and tries again on the
// retry schedule. Time comes from the caller, so the rules run without a clock or threads.
#pragma once

#include <cstdint>

namespace audio {

class DeviceKeeper {
 public:
  // The device the keeper drives; every call comes from the keeper's caller.
  class Device {
   public:
    virtual ~Device() = default;
    virtual bool open() = 0;  // true when a device now plays
    virtual void close() = 0;
    virtual bool lost() = 0;  // the open device no longer plays
  };

  enum class Outcome { None, Opened, OpenFailed, Lost };

  // How often an open device is looked at.
  static constexpr int64_t kWatchMs = 250;

  explicit DeviceKeeper(Device& device) : device_(device) {}

  // One look at `nowMs`: opens when no device is open and a try is due, closes a lost one.
  Outcome step(int64_t nowMs);
  // When step() has something to do next.
  int64_t nextDueMs() const { return dueMs_; }
  bool hasDevice() const { return open_; }
  // The open device is looked at in the next step (a removal was reported for it).
  void lookNow() {
    if (open_) dueMs_ = 0;
  }
  // Closes the device if one is open.
  void shutDown();

 private:
  Device& device_;
  bool open_ = false;
  int failures_ = 0;
  int64_t outageSinceMs_ = 0;
  int64_t dueMs_ = 0;
};

}  // namespace audio
