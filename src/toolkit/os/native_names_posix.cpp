/*
 * Hands names through as plain copies, since POSIX paths are bytes already separated by '/'.
 */
#include "toolkit/os/native_names.h"

namespace tk::os {

NativeName nativeName(std::string_view utf8) { return NativeName(utf8); }

std::string utf8Name(const NativeName& native) { return native; }

std::string urlPath(std::string_view absolutePath) { return std::string(absolutePath); }

}  // namespace tk::os
