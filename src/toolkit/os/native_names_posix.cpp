#include "toolkit/os/native_names.h"

namespace tk::os {

NativeName nativeName(std::string_view utf8) { return NativeName(utf8); }

std::string utf8Name(const NativeName& native) { return native; }

}  // namespace tk::os
