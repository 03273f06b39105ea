/*
 * Turns settings text and DPI figures into one scale from 1 to kMaxScale. The parsers return 0 for
 * text they cannot use, which lets chooseScale move on to its next source.
 */
#include "toolkit/display_scale.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace tk {

namespace {

// A whole number from 1 to kMaxScale, or 0 for anything else (empty, "2x", "0", "1.5").
int wholeScale(const char* text) {
  if (!text || !*text) return 0;
  int v = 0;
  const std::string_view s(text);
  const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be digits. A number too big for int counts as unusable and gives 0,
  // whereas "12" is merely capped to 8.
  if (err != std::errc() || end != s.data() + s.size() || v < 1) return 0;
  return v > kMaxScale ? kMaxScale : v;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

int scaleOfDpi(double dpi) {
  // Written as a negation so that NaN also gives 1 and never reaches the cast to int.
  if (!(dpi >= 96)) return 1;
  const int scale = int(dpi / 96);
  return scale > kMaxScale ? kMaxScale : scale;
}

double xftDpi(std::string_view resources) {
  double found = 0;
  while (!resources.empty()) {
    const size_t eol = resources.find('\n');
    std::string_view line = resources.substr(0, eol);
    // The last line may lack a newline; emptying the view then ends the loop.
    resources = eol == std::string_view::npos ? std::string_view() : resources.substr(eol + 1);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || trimmed(line.substr(0, colon)) != "Xft.dpi") continue;
    const std::string_view value = trimmed(line.substr(colon + 1));
    double v = 0;
    const auto [end, err] = std::from_chars(value.data(), value.data() + value.size(), v);
    // A malformed or non-positive value leaves an earlier good one standing.
    if (err == std::errc() && end == value.data() + value.size() && v > 0) found = v;  // last wins
  }
  return found;
}

int chooseScale(const ScaleSources& sources) {
  if (const int s = wholeScale(sources.artpackScale)) return s;
  if (const int s = wholeScale(sources.gdkScale)) return s;
  // An Xft.dpi of 96 settles the scale at 1, even if systemDpi or outputScale would give more.
  if (const double dpi = xftDpi(sources.xResources); dpi > 0) return scaleOfDpi(dpi);
  if (sources.systemDpi > 0) return scaleOfDpi(sources.systemDpi);
  if (sources.outputScale >= 1) return std::min(sources.outputScale, kMaxScale);
  return 1;
}

}  // namespace tk
