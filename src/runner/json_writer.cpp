/*
 * Appends separators and quoted, escaped strings to the JSON text in out_.
 */
#include "runner/json_writer.h"

#include <cstdio>

#include "toolkit/text_renderer.h"

namespace artpack {

// The first item of a level gets no comma, later ones do. A pending value gets none and leaves the
// level's flag alone.
void JsonWriter::sep() {
  if (pendingValue_) {
    pendingValue_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

void JsonWriter::str(std::string_view raw) {
  // File names need not be UTF-8; JSON must be.
  const std::string s = tk::sanitizeUtf8(raw);
  out_ += '"';
  // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and pass the c < 0x20 test.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\t':
        out_ += "\\t";
        break;
      case '\r':
        out_ += "\\r";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out_ += buf;
        } else {
          out_ += static_cast<char>(c);
        }
    }
  }
  out_ += '"';
}

}  // namespace artpack
