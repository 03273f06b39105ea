// UTF-8 decoding: typed text, drawn text, the name order and the ticker share it.
#include "toolkit/utf8.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* name;
  // Built from a plain literal, so a row's input would end at its first zero byte.
  std::string bytes;
  std::u32string chars;
};

// Malformed input costs one U+FFFD per byte, not per sequence: E2 82 at the end gives two, the
// surrogate ED A0 80 three.
TEST(Utf8Decode, TableOfInputs) {
  // Literals are split before a letter like "b" because a hex escape would swallow it as another
  // digit.
  const Case cases[] = {
      {"empty", "", U""},
      {"ascii", "aZ9 ~", U"aZ9 ~"},
      {"two-byte", "\xC3\xA9", U"\u00E9"},
      {"three-byte", "\xE2\x82\xAC", U"\u20AC"},
      {"four-byte", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"mixed", "a\xC3\xA9" "b", U"a\u00E9b"},
      {"lone continuation", "\x80" "a", U"\uFFFDa"},
      {"truncated at end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
      {"broken sequence keeps the next char", "\xE2" "a", U"\uFFFDa"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid lead byte", "\xFF", U"\uFFFD"},
      {"highest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(tk::decodeUtf8(c.bytes), c.chars) << c.name;
}

}  // namespace
