/*
 * Drives a list box of twenty entries through calls, keys, typed characters, mouse and wheel, and
 * checks the selected index, the top row and how often onClick fired. Mouse, wheel and character
 * events enter through the form, while the navigation keys go straight to keyDown. The click
 * counter runs on through a test's steps, so expected counts add up unless the test resets it.
 */
#include <gtest/gtest.h>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/list_box.h"

namespace tk {
namespace {

class ListBoxTest : public testing::Test {
 protected:
  // Each member is built from the ones before it, so this order has to stay.
  HeadlessBackend backend;
  Application app{backend};
  Form form{app, "F", {200, 200}};
  ListBox& list = form.add<ListBox>("files", Rect::fromSize(10, 10, 133, 88));
  int clicks = 0;
  void SetUp() override {
    list.onClick = [this] { ++clicks; };
    // The leading zero makes name order equal number order (item02 before item10), so index i
    // holds item i.
    for (int i = 0; i < 20; ++i) list.add("item" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png");
  }
  void mouse(Event::Type t, int x, int y) {
    Event e;
    e.type = t;
    e.window = form.windowId();
    e.pos = {x, y};
    form.handleEvent(e);
  }
};

TEST_F(ListBoxTest, KeepsEntriesInTheCatalogueOrder) {
  list.clear();
  for (const char* n : {"b.xm", "A.mod", "c.S3M"}) list.add(n);
  EXPECT_EQ(list.items(), (std::vector<std::string>{"A.mod", "b.xm", "c.S3M"}));
}

TEST_F(ListBoxTest, SelectingFromCodeRaisesNothingAndScrollsIntoView) {
  EXPECT_EQ(list.visibleRows(), 7);
  // Seven rows fit, so row 15 is in view for a top row from 9 to 15; going back to 2 scrolls just
  // far enough to make it the top row.
  list.setItemIndex(15);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(list.itemIndex(), 15);
  EXPECT_LE(list.topIndex(), 15);
  EXPECT_GT(list.topIndex() + list.visibleRows(), 15);
  list.setItemIndex(2);
  EXPECT_EQ(list.topIndex(), 2);
  EXPECT_THROW(list.setItemIndex(20), std::out_of_range);
}

TEST_F(ListBoxTest, KeysChooseAndRaiseTheClick) {
  // Page keys move six rows, one less than fit: 19 to 13, 0 to 6. Down on the last entry is still
  // taken but changes nothing, so eight keys give seven clicks.
  const std::pair<Key, int> steps[] = {{Key::Down, 0},    {Key::Down, 1}, {Key::End, 19},
                                       {Key::Down, 19},   {Key::PageUp, 13}, {Key::Home, 0},
                                       {Key::PageDown, 6}, {Key::Up, 5}};
  int expectedClicks = 0;
  int previous = -1;
  for (auto [key, index] : steps) {
    EXPECT_TRUE(list.keyDown(key));
    if (index != previous) ++expectedClicks;
    previous = index;
    EXPECT_EQ(list.itemIndex(), index);
    EXPECT_EQ(clicks, expectedClicks);
  }
}

TEST_F(ListBoxTest, TypedCharactersJumpToTheNextEntryStartingWithThem) {
  list.clear();
  // The literal is split after \x9C because b and e are hex digits and would be read into the
  // escape.
  for (const char* n : {"alpha.png", "Beta.png", "bravo.png", "charlie.png", "\xC3\x9C" "ber.png", ""})
    list.add(n);
  std::vector<char32_t> pressed;
  form.keyPreview = true;  // as in the main window, which ends on Esc
  form.onKeyPress = [&](char32_t c) { pressed.push_back(c); };
  mouse(Event::Type::MouseDown, 20, 10 + 5);  // focus the list on "": the empty entry sorts first
  mouse(Event::Type::MouseUp, 20, 10 + 5);
  ASSERT_EQ(form.focused(), &list);
  clicks = 0;
  struct Step { char32_t ch; const char* selected; int clicks; };
  // The search starts after the selected entry, ignores case and wraps round. With charlie.png the
  // only match, the last C lands on it again and raises no click.
  const Step steps[] = {
      {U'b', "Beta.png", 1},      {U'B', "bravo.png", 2},    {U'b', "Beta.png", 3},  // round again
      {U'x', "Beta.png", 3},      {U'\x1B', "Beta.png", 3},  // no entry; a control character
      {U'\u00DC', "\xC3\x9C" "ber.png", 4}, {U'c', "charlie.png", 5}, {U'C', "charlie.png", 5},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(testing::Message() << "character " << uint32_t(st.ch));
    Event e;
    e.type = Event::Type::KeyChar;
    e.window = form.windowId();
    e.ch = st.ch;
    form.handleEvent(e);
    ASSERT_GE(list.itemIndex(), 0);
    EXPECT_EQ(list.item(list.itemIndex()), st.selected);
    EXPECT_EQ(clicks, st.clicks);
  }
  EXPECT_EQ(pressed.size(), std::size(steps));  // the form still sees every character first
}

TEST_F(ListBoxTest, MouseClickOnARowChoosesIt) {
  // Rows are 12 pixels high and the list starts at y 10, so y 51 lies in row 3.
  mouse(Event::Type::MouseDown, 20, 10 + 3 * 12 + 5);
  mouse(Event::Type::MouseUp, 20, 10 + 3 * 12 + 5);
  EXPECT_EQ(list.itemIndex(), 3);
  EXPECT_EQ(clicks, 1);
  // Choosing the same row again counts as a choice too.
  mouse(Event::Type::MouseDown, 20, 10 + 3 * 12 + 5);
  mouse(Event::Type::MouseUp, 20, 10 + 3 * 12 + 5);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(form.focused(), &list);
}

TEST_F(ListBoxTest, WheelScrollsWithoutChoosing) {
  Event e;
  e.type = Event::Type::Wheel;
  e.window = form.windowId();
  e.pos = {20, 20};
  // Two notches scroll six rows, three for each.
  e.wheel = -2;
  form.handleEvent(e);
  EXPECT_EQ(list.topIndex(), 6);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(list.scrollBarShown());
}

}  // namespace
}  // namespace tk
