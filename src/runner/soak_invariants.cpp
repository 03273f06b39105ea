/*
 * Compares the state of the program's forms and answers with the first mismatch found, as text.
 * checkInvariants collects the results of small helpers that only read the forms and each cover
 * one aspect. checkViewerStep holds conditions that apply just after a viewer has moved, which is
 * why it is a separate call.
 */
#include "runner/soak_invariants.h"

#include <vector>

namespace artpack::soak {
namespace {

using Content = ListContent;

// An empty list accepts index 0 alone, so -1 fails even there; with three entries 0 to 2 pass.
bool inRangeOrZero(int index, size_t size) {
  return size == 0 ? index == 0 : index >= 0 && index < int(size);
}

// The list box holds the catalogue list of the category it shows, in the same order.
std::string listMatchesCatalogue(const TForm1& f) {
  const std::vector<std::string>* catalogue =
      f.browser.ListShows() == Content::Gfx     ? &f.browser.GfxFiles
      : f.browser.ListShows() == Content::Music ? &f.player.MusicFiles
      : f.browser.ListShows() == Content::Ascii ? &f.browser.AsciiFiles
                                                : nullptr;
  // With none of the three catalogues shown there is nothing to compare with, so only the line
  // count is checked.
  if (!catalogue) return f.files->count() <= 1 ? "" : "placeholder list holds several lines";
  return f.files->items() == *catalogue ? "" : "list box out of step with its catalogue list";
}

std::string indexesInRange(const TForm1& f) {
  const int count = f.files->count();
  if (f.files->itemIndex() < -1 || f.files->itemIndex() >= count)
    return "list selection out of range";
  // The max keeps 0 legal for an empty list, where count - 1 would be -1.
  if (f.files->topIndex() < 0 || f.files->topIndex() > std::max(0, count - 1))
    return "list top line out of range";
  if (!inRangeOrZero(f.player.CurrentTrack, f.player.MusicFiles.size()))
    return "CurrentTrack out of range";
  return "";
}

std::string oneHighlight(const TForm1& f) {
  int shown = 0;
  // Each visible twin adds 1; none visible passes too.
  for (const tk::Image* twin : {f.btnprevh, f.btnplayh, f.btnpauseh, f.btnstoph, f.btnnexth})
    shown += twin->visible();
  return shown <= 1 ? "" : "more than one transport highlight visible";
}

// The viewers cover the screen.
std::string viewersInStep(const Program& p) {
  // The casts give both entries one type, which the braced list needs.
  for (const ViewerForm* v : {static_cast<const ViewerForm*>(p.form3.get()),
                              static_cast<const ViewerForm*>(p.form4.get())})
    if (v->visible() && (v->width() < p.form1->width() || v->height() < p.form1->height()))
      return std::string(v->name()) + " smaller than the main window";
  return "";
}

}  // namespace

std::string checkInvariants(const Program& program, const tk::Application& app) {
  const TForm1& f = *program.form1;
  // All five helpers run while the list is built; its order decides which message wins.
  for (const std::string& broken :
       {listMatchesCatalogue(f), indexesInRange(f), f.browser.BrokenInvariant(), oneHighlight(f),
        viewersInStep(program)})
    if (!broken.empty()) return broken;
  if (app.errorBoxOpen() && app.messagesShown().empty()) return "error box open with no message";
  return "";
}

std::string checkViewerStep(const Program& program, bool errorShown) {
  const TForm1& f = *program.form1;
  // CurrentGfx is comparable with the selection only while the list shows the pictures.
  if (program.form3->visible() && f.browser.ListShows() == Content::Gfx &&
      f.files->itemIndex() != f.browser.CurrentGfx)
    return "picture viewer stepped but the list selects another picture";
  if (!errorShown && program.form4->visible() &&
      program.form4->Image1->width() > program.form4->width())
    return "text art viewer stepped to art wider than the screen";
  return "";
}

}  // namespace artpack::soak
