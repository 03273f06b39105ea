#include <gtest/gtest.h>

#include "main/control_table.h"

namespace artpack {
namespace {

// A misspelt member, or one that is no control, does not build (control_row_build.cpp, run
// by the main.ControlTable.*build tests). What builds but is still wrong is a control listed
// twice; kMainControls' static_assert refuses that through ControlListedTwice.

TEST(ControlTable, EachControlOfTheMainWindowIsListedOnce) {
  EXPECT_EQ(ControlListedTwice(kMainControls), "");
}

TEST(ControlTable, ASecondRowForTheSameMemberIsNamed) {
  constexpr ControlRow rows[] = {{"btnplay", &TForm1::btnplay, 687, 236, 11, 15, kCursorOff},
                                 {"btnpause", &TForm1::btnpause, 698, 236, 9, 15, kCursorOff},
                                 {"btnplayh", &TForm1::btnplay, 688, 236, 11, 15, kCursorOn}};
  EXPECT_EQ(ControlListedTwice(rows), "btnplayh");
}

TEST(ControlTable, ASecondRowOfTheSameNameIsNamed) {
  constexpr ControlRow rows[] = {{"files", &TForm1::files, 640, 116, 133, 88, kCursorOn},
                                 {"imgbox", &TForm1::imgbox, 157, 200, 466, 273, kCursorOff},
                                 {"imgbox", &TForm1::oben, 151, 0, 478, 200, kCursorOff}};
  EXPECT_EQ(ControlListedTwice(rows), "imgbox");
}

TEST(ControlTable, ControlsOfEveryKindListedOnceAreNotNamed) {
  constexpr ControlRow rows[] = {
      {"currentsong", &TForm1::currentsong, 672, 215, 98, 12, kCursorOff},
      {"PaintFrame", &TForm1::PaintFrame, 634, 47, 129, 57, kCursorOff},
      {"files", &TForm1::files, 640, 116, 133, 88, kCursorOn},
      {"skin", &TForm1::skin, 0, 0, 800, 600, kCursorOff}};
  EXPECT_EQ(ControlListedTwice(rows), "");
}

}  // namespace
}  // namespace artpack
