#include "toolkit/os/descriptors.h"

namespace tk::os {

// Nothing on Windows hands the loop a descriptor: no session bus, no X connection.
std::vector<bool> readyNow(const std::vector<DescriptorWanted>&) { return {}; }

}  // namespace tk::os
