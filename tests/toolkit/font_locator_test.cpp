// Where the font files come from: the machine's DejaVu files when they are the very files the
// program was built with, the embedded copies otherwise; a build without copies makes do with
// what the machine has and says so. The table of files the program knows is made here from
// the build's own font files, with and without their bytes, so both kinds of build are tested
// in one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "environment.h"
#include "resources/file_digest.h"
#include "resources/font_files.h"
#include "toolkit/fonts/font_locator.h"
#include "toolkit/fonts/ttf_glyphs.h"

#ifndef ARTPACK_TEST_FONT_SOURCE_DIR
#error "ARTPACK_TEST_FONT_SOURCE_DIR: the folder of the fonts the build was made with"
#endif

namespace tk::fonts {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// The tables of known() hold these four files, and the build's own table must have exactly as
// many, so a font file added to the build has to be added here too.
const char* const kNames[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                              "DejaVuSansMono-Bold.ttf"};

// A file that cannot be opened gives no bytes rather than an error, so a missing source font shows
// up as a failed comparison in the tests.
Bytes readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before a locator opens it. A file already there is replaced, and empty bytes leave an empty
// file.
void writeFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Reads each source font once and keeps it for the whole run. A std::map never moves its entries
// when others are added, so the returned reference, and the spans known() makes over it, stay
// valid.
const Bytes& original(const std::string& name) {
  static std::map<std::string, Bytes> files;
  auto [it, fresh] = files.try_emplace(name);
  if (fresh) it->second = readFile(fs::path(ARTPACK_TEST_FONT_SOURCE_DIR) / name);
  return it->second;
}

// The sizes are compared first: std::equal takes its length from the first range alone and would
// read past the end of a shorter second one.
bool sameBytes(std::span<const unsigned char> a, const Bytes& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Gives each test an empty folder of its own to play the machine's font folder, so a test decides
// which files are found and with what content.
class FontLocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(testing::TempDir()) /
              ("artpack-fonts-" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was broken off never reached TearDown; its files would otherwise be found by this
    // test.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The files the program knows, as a build makes the table: with their bytes or without.
  static std::vector<resources::FontFile> known(bool embedded) {
    // Size and digest are filled in for both kinds of table: they are what a file is recognised by
    // when there are no bytes to compare it with. The embedded spans point into the storage of
    // original(), not into copies.
    std::vector<resources::FontFile> table;
    for (const char* name : kNames) {
      const Bytes& bytes = original(name);
      table.push_back(
          {name,
           embedded ? std::span<const unsigned char>(bytes) : std::span<const unsigned char>(),
           bytes.size(), resources::fileDigest(bytes)});
    }
    return table;
  }

  void put(const std::string& name, const Bytes& bytes) const { writeFile(folder_ / name, bytes); }
  void putOriginals() const {
    for (const char* name : kNames) put(name, original(name));
  }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

TEST(FontFiles, TheBuildKnowsEveryFaceFileWithItsSizeAndDigest) {
  const auto& files = resources::fontFiles();
  ASSERT_EQ(files.size(), std::size(kNames));
  for (const char* name : kNames) {
    // Looked up by name, so the order of the build's table does not matter.
    const auto it = std::find_if(files.begin(), files.end(),
                                 [&](const resources::FontFile& f) { return f.name == name; });
    ASSERT_NE(it, files.end()) << name;
    EXPECT_EQ(it->size, original(name).size()) << name;
    EXPECT_EQ(it->digest, resources::fileDigest(original(name))) << name;
    // Embedded or not, as the build says; when embedded, the very bytes of the file.
    EXPECT_EQ(it->bytes.empty(), !resources::fontsEmbedded()) << name;
    if (resources::fontsEmbedded()) {
      EXPECT_TRUE(sameBytes(it->bytes, original(name))) << name;
    }
  }
}

TEST(FontFiles, TheDigestTellsAnyOneBitChangeApart) {
  // One bit changed anywhere in the first, a middle and the last word, and in the tail bytes.
  Bytes bytes(77);
  // 37 is odd, so the values repeat only after 256 steps and all 77 bytes differ: byte 0 is 11,
  // byte 1 is 48, byte 7 is 270 - 256 = 14. Being odd, 77 also leaves tail bytes for any even word
  // size, such as 9 * 8 + 5.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
  const uint64_t base = resources::fileDigest(bytes);
  for (size_t i = 0; i < bytes.size(); ++i)
    for (int bit = 0; bit < 8; ++bit) {
      // A fresh copy for each bit, so every one of the 77 * 8 = 616 variants is exactly one bit
      // away from the base.
      Bytes changed = bytes;
      changed[i] ^= static_cast<unsigned char>(1u << bit);
      EXPECT_NE(resources::fileDigest(changed), base) << "byte " << i << " bit " << bit;
    }
  // A zero byte more or less is another file too.
  Bytes longer = bytes;
  longer.push_back(0);
  EXPECT_NE(resources::fileDigest(longer), base);
  // Both contents are nothing but zeros, so only their length can tell them apart; the digest has
  // to take it in.
  EXPECT_NE(resources::fileDigest(Bytes(8, 0)), resources::fileDigest(Bytes(16, 0)));
}

// Windows has no DejaVu folder: the program draws with its embedded copies only, and never
// looks at the machine's files (font_locator.cpp).
#ifdef _WIN32
#define SKIP_WHERE_THE_MACHINES_FONTS_ARE_NOT_READ() \
  GTEST_SKIP() << "Windows builds read no font files of the machine's"
#else
// An expression that does nothing, so that the macro takes a semicolon in both builds. GTEST_SKIP
// returns from the function it stands in, so the macro belongs in the test body itself, not in a
// helper.
#define SKIP_WHERE_THE_MACHINES_FONTS_ARE_NOT_READ() (void)0
#endif

TEST_F(FontLocatorTest, TheMachinesFileIsUsedWhenItIsTheSameFile) {
  SKIP_WHERE_THE_MACHINES_FONTS_ARE_NOT_READ();
  putOriginals();
  // With the copies at hand the machine's file still comes first; without them, its size and
  // digest alone are enough to recognise it.
  for (bool embedded : {true, false}) {
    FontLocator locator(folder_.string(), known(embedded));
    for (const char* name : kNames) {
      const FontChoice& c = locator.find(name);
      EXPECT_EQ(c.origin, FontOrigin::System) << name;
      EXPECT_EQ(c.file, path(name)) << name;
      EXPECT_TRUE(c.note.empty()) << c.note;
      EXPECT_TRUE(sameBytes(c.bytes, original(name))) << name;
      // Not the embedded copy's memory: the machine's file.
      if (embedded) {
        EXPECT_NE(c.bytes.data(), original(name).data()) << name;
      }
    }
  }
}

// Needs no skip on Windows: the embedded copy is the right answer whether the machine's file is
// read and turned down or not read at all.
TEST_F(FontLocatorTest, AnotherVersionGivesWayToTheEmbeddedCopy) {
  const Bytes& sans = original("DejaVuSans.ttf");
  struct Case {
    const char* what;
    Bytes file;
  };
  // The first two variants keep the size, so only the content gives them away; the other two
  // change it by one byte either way.
  Bytes middleBit = sans, lastByte = sans, shorter = sans, longer = sans;
  middleBit[middleBit.size() / 2] ^= 0x80;
  lastByte.back() ^= 0x01;
  shorter.pop_back();
  longer.push_back(0);
  for (const Case& c : {Case{"a bit in the middle", middleBit}, Case{"the last byte", lastByte},
                        Case{"a byte short", shorter}, Case{"a byte more", longer},
                        Case{"another face", original("DejaVuSansMono.ttf")}}) {
    // Replaces the file of the case before. The locator is made afresh after it, because a locator
    // keeps the answers it has given.
    put("DejaVuSans.ttf", c.file);
    FontLocator locator(folder_.string(), known(true));
    const FontChoice& choice = locator.find("DejaVuSans.ttf");
    EXPECT_EQ(choice.origin, FontOrigin::Embedded) << c.what;
    EXPECT_EQ(choice.file, "DejaVuSans.ttf") << c.what;
    // The copy is the very file the program was built with, so the text looks as intended and
    // there is nothing to tell the user.
    EXPECT_TRUE(choice.note.empty()) << c.what << ": " << choice.note;
    EXPECT_TRUE(sameBytes(choice.bytes, sans)) << c.what;
  }
}

TEST_F(FontLocatorTest, NoMachineFilesMeansTheEmbeddedCopiesQuietly) {
  // An empty folder and one that does not exist must give the same result, without a complaint
  // about either.
  for (const std::string& folder : {folder_.string(), (folder_ / "no-such-folder").string()}) {
    FontLocator locator(folder, known(true));
    for (const char* name : kNames) {
      const FontChoice& c = locator.find(name);
      EXPECT_EQ(c.origin, FontOrigin::Embedded) << name;
      EXPECT_TRUE(c.note.empty()) << c.note;
      EXPECT_TRUE(sameBytes(c.bytes, original(name))) << name;
    }
  }
}

TEST_F(FontLocatorTest, WithoutCopiesAnotherVersionIsUsedAndSaidOnce) {
  SKIP_WHERE_THE_MACHINES_FONTS_ARE_NOT_READ();
  putOriginals();
  // A real font under the wrong name: it can be drawn with, but its content does not match what
  // the table says of DejaVuSans-Bold.ttf.
  put("DejaVuSans-Bold.ttf", original("DejaVuSansMono-Bold.ttf"));
  FontLocator locator(folder_.string(), known(false));
  const FontChoice& c = locator.find("DejaVuSans-Bold.ttf");
  EXPECT_EQ(c.origin, FontOrigin::OtherVersion);
  EXPECT_EQ(c.file, path("DejaVuSans-Bold.ttf"));
  EXPECT_TRUE(sameBytes(c.bytes, original("DejaVuSansMono-Bold.ttf")));
  EXPECT_EQ(c.note, "kryla-artpack: " + path("DejaVuSans-Bold.ttf") +
                        " is another version than the one this program was built with: its "
                        "text may look slightly different");
  // The other files are still the machine's own.
  EXPECT_EQ(locator.find("DejaVuSans.ttf").origin, FontOrigin::System);
  // The addresses are compared, not the contents: the first choice is kept and handed out again.
  // The reference c also has to survive the lookup of another file in between.
  EXPECT_EQ(&locator.find("DejaVuSans-Bold.ttf"), &c) << "asked again, the same answer";
}

TEST_F(FontLocatorTest, WithoutCopiesAMissingFaceIsDrawnWithAnother) {
  SKIP_WHERE_THE_MACHINES_FONTS_ARE_NOT_READ();
  struct Case {
    std::vector<std::string> present;
    const char* wanted;
    const char* standIn;
  };
  // A missing bold face takes the regular one of its own family, as the first two cases show, even
  // when the other family is there too. With no monospace file at all a Sans file steps in, and
  // for a regular face the regular Sans goes before the bold.
  const Case cases[] = {
      {{"DejaVuSans.ttf", "DejaVuSansMono.ttf"}, "DejaVuSans-Bold.ttf", "DejaVuSans.ttf"},
      {{"DejaVuSans.ttf", "DejaVuSansMono.ttf"}, "DejaVuSansMono-Bold.ttf", "DejaVuSansMono.ttf"},
      {{"DejaVuSans-Bold.ttf"}, "DejaVuSansMono.ttf", "DejaVuSans-Bold.ttf"},
      {{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}, "DejaVuSansMono.ttf", "DejaVuSans.ttf"},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const std::string& name : c.present) put(name, original(name));
    put(c.wanted + std::string(".bak"), original(c.wanted));  // not under its name: no help
    put(c.wanted, {});                                        // an empty file is no font
    FontLocator locator(folder_.string(), known(false));
    const FontChoice& choice = locator.find(c.wanted);
    EXPECT_EQ(choice.origin, FontOrigin::Substitute) << c.wanted;
    EXPECT_EQ(choice.file, path(c.standIn)) << c.wanted;
    EXPECT_TRUE(sameBytes(choice.bytes, original(c.standIn))) << c.wanted;
    EXPECT_EQ(choice.note,
              "kryla-artpack: no " + std::string(c.wanted) + " in " + folder_.string() +
                  " (Debian package fonts-dejavu-core): drawing its text with " + c.standIn);
  }
}

TEST_F(FontLocatorTest, WithoutCopiesOrMachineFilesThereIsNoFont) {
  put("DejaVuSans.ttf", {});  // an empty file is no font
  FontLocator locator(folder_.string(), known(false));
  for (const char* name : kNames) {
    const FontChoice& c = locator.find(name);
    EXPECT_EQ(c.origin, FontOrigin::None) << name;
    EXPECT_TRUE(c.bytes.empty()) << name;
    EXPECT_EQ(c.note, "kryla-artpack: no DejaVu font in " + folder_.string() +
                          " (Debian package fonts-dejavu-core): text is not shown");
  }
}

// The same text from the machine's files and from the embedded copies: the same masks.
TEST_F(FontLocatorTest, TextIsTheSameFromTheMachinesFilesAndTheCopies) {
  SKIP_WHERE_THE_MACHINES_FONTS_ARE_NOT_READ();
  putOriginals();
  // This side has no copies to fall back on, and the other one is pointed at a folder that is
  // never made. Each can therefore draw from one source only, and the comparison cannot pass by
  // both using the same one.
  auto fromMachine = makeTtfGlyphs(std::make_unique<FontLocator>(folder_.string(), known(false)));
  auto fromCopies =
      makeTtfGlyphs(std::make_unique<FontLocator>((folder_ / "none").string(), known(true)));
  int inked = 0;
  for (const char* face : {"Verdana", "Lucida Console", "MS Sans Serif"})
    for (bool bold : {false, true})
      for (int px : {8, 11, 13, 20}) {
        const Font f{face, 0, px, bold, colors::white};
        const TextMask a = fromMachine->render(f, "KRYLA Artpack #2 - gfx_01.png");
        const TextMask b = fromCopies->render(f, "KRYLA Artpack #2 - gfx_01.png");
        // Two empty masks would be equal as well, so the comparisons below mean something only
        // once there is a width.
        ASSERT_GT(a.width, 0) << face << " " << px;
        EXPECT_EQ(a.width, b.width) << face << " " << px;
        EXPECT_EQ(a.height, b.height) << face << " " << px;
        EXPECT_EQ(a.coverage, b.coverage) << face << " " << px << (bold ? " bold" : "");
        // Adds one for a mask with at least one fully covered pixel, however many it has; the
        // total must reach 3 faces * 2 weights * 4 sizes = 24.
        inked += std::count(a.coverage.begin(), a.coverage.end(), uint8_t(255)) > 0;
      }
  EXPECT_EQ(inked, 3 * 2 * 4);
}

// Nothing to draw with: the program goes on, lines keep a height, and the terminal hears of it
// once.
TEST_F(FontLocatorTest, WithNoFontAtAllTextIsEmptyAndSaidOnce) {
  // SetUp left the folder empty and the table has no bytes, so there is no font from either
  // source.
  auto glyphs = makeTtfGlyphs(std::make_unique<FontLocator>(folder_.string(), known(false)));
  testing::internal::CaptureStderr();
  for (const char* face : {"Verdana", "Lucida Console"})
    for (bool bold : {false, true}) {
      const Font f{face, 0, 11, bold, colors::white};
      EXPECT_EQ(glyphs->textWidth(f, "Select"), 0);
      EXPECT_EQ(glyphs->lineHeight(f), 13) << "11 px text keeps a 13 px line";
      const TextMask mask = glyphs->render(f, "Select");
      EXPECT_EQ(mask.width, 0);
      EXPECT_EQ(mask.height, 13);
      EXPECT_TRUE(mask.coverage.empty());
    }
  const std::string said = testing::internal::GetCapturedStderr();
  // The whole output is compared: two faces in two weights, each measured and rendered, must leave
  // this one line and no second.
  EXPECT_EQ(said, "kryla-artpack: no DejaVu font in " + folder_.string() +
                      " (Debian package fonts-dejavu-core): text is not shown\n");
}

TEST(SystemFontFolder, IsTheBuildsFolderUnlessATestPointsElsewhere) {
  const char* old = std::getenv("ARTPACK_TEST_FONT_DIR");
  // Copied because the pointer from getenv may no longer hold once the variable is changed.
  const std::string saved = old ? old : "";
  artpack::testing_support::unsetEnv("ARTPACK_TEST_FONT_DIR");
  EXPECT_EQ(systemFontFolder(), ARTPACK_TEST_SYSTEM_FONT_DIR);
  artpack::testing_support::setEnv("ARTPACK_TEST_FONT_DIR", "/tmp/elsewhere");
  EXPECT_EQ(systemFontFolder(), "/tmp/elsewhere");
  // Later tests in the same process must find the variable as it was. The test is on old, not on
  // saved, so that a variable set to an empty text is not taken for one that was unset.
  if (old) artpack::testing_support::setEnv("ARTPACK_TEST_FONT_DIR", saved.c_str());
  else artpack::testing_support::unsetEnv("ARTPACK_TEST_FONT_DIR");
}

}  // namespace
}  // namespace tk::fonts
