#pragma once
// What an entry of the list is, by its name: a picture the preview keeps a decoder for, a
// music file the player opens, or nothing to act on (an empty-category line, an entry named
// like "a.png.png").
#include <string>

namespace artpack {

enum class EntryKind { Jpeg, Gif, Png, Module, Mp3, None };

// An entry ends in at most one known extension, by the list's rule (tk::HasExtension).
EntryKind KindOf(const std::string& entry);

}  // namespace artpack
