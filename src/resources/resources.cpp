/*
 * Looks up artwork by exact name; the first match wins.
 */
#include "resources/resources.h"

namespace resources {

std::span<const unsigned char> find(std::string_view name) {
  for (const Resource& r : all())
    if (r.name == name) return r.bytes;
  return {};
}

}  // namespace resources
