#pragma once
// A borderless list box that keeps its entries in file-name order (the order the catalogue
// uses), with one selection, a slim vertical scroll bar when the entries do not fit, mouse,
// wheel and keyboard (a typed character jumps to the next entry starting with it). Every
// choice the user makes raises onClick; selecting from code raises nothing and scrolls the
// entry into view. It is the one control that takes the focus.
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/font.h"

namespace tk {

class ListBox : public Control {
 public:
  ListBox(Form& form, std::string name, Rect bounds) : Control(form, std::move(name), bounds) {}

  Font font;
  Color color = colors::white;  // background
  Color selectionColor = rgb(0x1E, 0x5F, 0x5A);
  Color selectionTextColor = colors::white;
  int itemHeight = 12;
  bool sorted = true;

  int count() const { return static_cast<int>(items_.size()); }
  const std::string& item(int i) const { return items_.at(i); }
  const std::vector<std::string>& items() const { return items_; }
  void clear();
  // Adds an entry at its sorted place (at the end when not sorted); returns its index.
  int add(const std::string& text);

  int itemIndex() const { return selected_; }
  // Selects entry i (-1: none) and scrolls it into view. Throws for an index out of range.
  void setItemIndex(int i);
  bool selected(int i) const { return i == selected_; }
  int topIndex() const { return top_; }

  int visibleRows() const;
  bool scrollBarShown() const { return count() > visibleRows(); }

  void paint(Bitmap& frame, const Rect& clip) override;
  bool opaqueOver(const Rect& area) const override { return bounds().covers(area); }
  bool windowed() const override { return true; }
  bool takesFocus() const override { return true; }
  void mouseDown(MouseButton b, Point p) override;
  void mouseMove(Point p) override;
  void mouseUp(MouseButton b, Point p) override;
  void click() override {}  // clicks are raised on the user's choice, see chooseByUser
  bool keyDown(Key key) override;
  void keyChar(char32_t ch) override;
  bool wheel(int notches) override;

  static constexpr int kScrollBarWidth = 8;

 private:
  void chooseByUser(int i);
  void scrollTo(int top);
  int maxTop() const { return std::max(0, count() - visibleRows()); }
  Rect thumbRect() const;  // list coordinates

  std::vector<std::string> items_;
  std::vector<std::string> keys_;  // sort keys of items_, kept in step
  int selected_ = -1;
  int top_ = 0;
  bool draggingThumb_ = false;
  int thumbGrab_ = 0;
};

}  // namespace tk
