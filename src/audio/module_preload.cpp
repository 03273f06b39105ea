/*
 * Parses one module in the background and hands it over once. PreloadModule leaves the future of
 * parse in gPending; TakePreloadedModule waits for it, compares the bytes and moves the module
 * out. gMutex guards that slot and stays held during the waits.
 */
#include "audio/module_preload.h"

#include <libopenmpt/libopenmpt.hpp>

#include <future>
#include <mutex>
#include <system_error>

#include "audio/file_bytes.h"
#include "audio/module_channel.h"

namespace audio {
namespace {

struct Parsed {
  std::vector<unsigned char> bytes;
  std::unique_ptr<openmpt::module> module;
};

std::mutex gMutex;
std::future<Parsed> gPending;

Parsed parse(const std::string& path) {
  Parsed p;
  auto bytes = readFileBytes(path, kMaxModuleBytes);
  if (!bytes) return p;
  try {
    p.module = std::make_unique<openmpt::module>(bytes->data(), bytes->size(), moduleLog());
    p.bytes = std::move(*bytes);
  } catch (...) {
    p.module.reset();
  }
  return p;
}

}  // namespace

void PreloadModule(const std::string& path) {
  std::lock_guard lock(gMutex);
  if (gPending.valid()) gPending.get();
  try {
    gPending = std::async(std::launch::async, parse, path);
  } catch (const std::system_error&) {
    // No thread to be had: the load parses the file itself.
  }
}

std::unique_ptr<openmpt::module> TakePreloadedModule(const std::vector<unsigned char>& bytes) {
  std::lock_guard lock(gMutex);
  if (!gPending.valid()) return nullptr;
  // get() empties the future, so a second take finds it invalid and returns null, even after a
  // mismatch.
  Parsed p = gPending.get();
  if (!p.module || p.bytes != bytes) return nullptr;
  return std::move(p.module);
}

}  // namespace audio
