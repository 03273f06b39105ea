/*
 * Keeps a scrolling list of text entries with one selection, and paints it with its scroll bar.
 * Mouse and keyboard choices go through chooseByUser, which selects and then raises onClick, while
 * the wheel and the scroll bar only move top_. scrollTo is where top_ is brought into range, so
 * callers may pass it positions beyond either end. items_ and keys_ run in parallel and must
 * change together.
 */
#include "toolkit/list_box.h"

#include <algorithm>
#include <stdexcept>

#include "toolkit/canvas.h"
#include "toolkit/name_order.h"
#include "toolkit/text_renderer.h"
#include "toolkit/utf8.h"

namespace tk {

void ListBox::clear() {
  items_.clear();
  keys_.clear();
  selected_ = -1;
  top_ = 0;
  invalidate();
}

// Sorted, an entry goes after those with an equal key: adding b to a, b, c returns 2. The index is
// taken before the insertion, which invalidates the iterator.
int ListBox::add(const std::string& text) {
  std::string key = nameSortKey(text);
  auto at = sorted ? std::upper_bound(keys_.begin(), keys_.end(), key) : keys_.end();
  const int index = static_cast<int>(at - keys_.begin());
  keys_.insert(at, std::move(key));
  items_.insert(items_.begin() + index, text);
  // Keeps the same entry selected when one is inserted at or before it; -1 stays -1.
  if (selected_ >= index) ++selected_;
  invalidate();
  return index;
}

// Counts whole rows, and at least one even in a box lower than a row.
int ListBox::visibleRows() const { return std::max(1, height() / std::max(1, itemHeight)); }

void ListBox::setItemIndex(int i) {
  if (i < -1 || i >= count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
  selected_ = i;
  // Scrolls no further than needed: with 8 rows visible from 0, selecting 10 makes top_ 3, so 10
  // becomes the last row.
  if (i >= 0) {
    if (i < top_) scrollTo(i);
    else if (i >= top_ + visibleRows()) scrollTo(i - visibleRows() + 1);
  }
  invalidate();
}

void ListBox::scrollTo(int top) {
  top = std::clamp(top, 0, maxTop());
  if (top == top_) return;
  top_ = top;
  invalidate();
}

void ListBox::chooseByUser(int i) {
  setItemIndex(i);
  if (onClick) onClick();
}

// With height 100, 8 visible rows, 40 entries and top_ 16, the thumb is 100 * 8 / 40 = 20 high and
// starts at 80 * 16 / 32 = 40.
Rect ListBox::thumbRect() const {
  const int track = height();
  const int n = std::max(1, count());
  const int thumb = std::max(10, track * visibleRows() / n);
  const int range = std::max(1, maxTop());
  const int y = (track - thumb) * top_ / range;
  return Rect::fromSize(width() - kScrollBarWidth, y, kScrollBarWidth, thumb);
}

void ListBox::paint(Bitmap& frame, const Rect& clip) {
  Canvas c(frame);
  c.setClip(clip.intersect(bounds()));
  c.brush = {color, false};
  c.FillRect(bounds());
  const int textRight = right() - (scrollBarShown() ? kScrollBarWidth : 0);
  c.setClip(clip.intersect({left(), top(), textRight, bottom()}));
  c.font = font;
  // Goes one row past the whole ones, for the part of a row left at the bottom; the clip cuts it.
  for (int row = 0; row <= visibleRows(); ++row) {
    const int i = top_ + row;
    if (i >= count()) break;
    const int y = top() + row * itemHeight;
    const bool sel = i == selected_;
    c.brush = {sel ? selectionColor : color, false};
    c.FillRect({left(), y, textRight, y + itemHeight});
    c.font.color = sel ? selectionTextColor : font.color;
    c.brush.clear = true;
    // Centre the text's line in the row.
    const int lineH = c.TextHeight(items_[i]);
    c.TextOut(left() + 2, y + (itemHeight - lineH) / 2, items_[i]);
  }
  if (scrollBarShown()) {
    c.setClip(clip.intersect(bounds()));
    const Rect track{right() - kScrollBarWidth, top(), right(), bottom()};
    c.brush = {rgb(0x16, 0x1C, 0x1E), false};
    c.FillRect(track);
    const Rect thumb = thumbRect().offset(left(), top());
    c.brush = {rgb(0x3F, 0x9E, 0x8E), false};
    c.FillRect({thumb.left + 2, thumb.top + 1, thumb.right - 1, thumb.bottom - 1});
  }
}

void ListBox::mouseDown(MouseButton b, Point p) {
  Control::mouseDown(b, p);
  if (b != MouseButton::Left) return;
  if (scrollBarShown() && p.x >= width() - kScrollBarWidth) {
    const Rect thumb = thumbRect();
    if (p.y < thumb.top) scrollTo(top_ - visibleRows());
    else if (p.y >= thumb.bottom) scrollTo(top_ + visibleRows());
    else {
      draggingThumb_ = true;
      // Remembers where the thumb was gripped, so it doesn't jump to the pointer when the drag
      // begins.
      thumbGrab_ = p.y - thumb.top;
    }
    return;
  }
  const int i = top_ + p.y / std::max(1, itemHeight);
  // The test on p.y is needed because division truncates toward zero: -5 / 12 would give the top
  // row. Clicking the selected entry raises onClick again.
  if (p.y >= 0 && i < count()) chooseByUser(i);
}

void ListBox::mouseMove(Point p) {
  Control::mouseMove(p);
  if (!draggingThumb_) return;
  const Rect thumb = thumbRect();
  const int travel = std::max(1, height() - thumb.height());
  // Inverts thumbRect, rounding to the nearest entry: with travel 80 and maxTop() 32, a thumb top
  // at 39 gives (1248 + 40) / 80 = 16.
  scrollTo(((p.y - thumbGrab_) * maxTop() + travel / 2) / travel);
}

void ListBox::mouseUp(MouseButton b, Point p) {
  Control::mouseUp(b, p);
  if (b == MouseButton::Left) draggingThumb_ = false;
}

// Returns true for a handled key even when the selection is already at the end and stays put;
// onClick is then not raised.
bool ListBox::keyDown(Key key) {
  if (count() == 0) return false;
  // A page is one row short of the view, so one entry stays in sight as context.
  const int page = std::max(1, visibleRows() - 1);
  const int cur = selected_;
  int next = cur;
  switch (key) {
    case Key::Up:
      next = cur < 0 ? 0 : cur - 1;
      break;
    case Key::Down:
      next = cur + 1;
      break;
    case Key::Home:
      next = 0;
      break;
    case Key::End:
      next = count() - 1;
      break;
    case Key::PageUp:
      next = cur < 0 ? 0 : cur - page;
      break;
    case Key::PageDown:
      next = cur < 0 ? page : cur + page;
      break;
    default:
      return false;
  }
  next = std::clamp(next, 0, count() - 1);
  if (next != cur) chooseByUser(next);
  return true;
}

namespace {

// Folds A to Z alone; other characters must match exactly.
char32_t foldAscii(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }

}  // namespace

void ListBox::keyChar(char32_t ch) {
  if (ch < U' ' || ch == 0x7F || count() == 0) return;  // control characters: Esc, Return...
  // The next entry after the selection whose first character is `ch`, round to the start;
  // typing the same letter again goes on to the next such entry.
  for (int step = 1; step <= count(); ++step) {
    // With 5 entries and 2 selected, tries 3, 4, 0, 1 and lastly 2 itself, which is then not
    // chosen again.
    const int i = (selected_ + step) % count();  // selected_ is -1 with no selection
    if (!items_[i].empty() && foldAscii(nextUtf8(items_[i], 0).cp) == foldAscii(ch)) {
      if (i != selected_) chooseByUser(i);
      return;
    }
  }
}

bool ListBox::wheel(int notches) {
  // Three rows a notch, with positive notches going toward the start.
  scrollTo(top_ - 3 * notches);
  return true;
}

}  // namespace tk
