// The category list and the preview: the browser does the work (main/browser.h); the window
// forwards its buttons, list and preview clicks and the viewers' steps to it, and shows what it
// is told in the list box and the preview.
#include "main/content_paths.h"
#include "main/cursor_slots.h"
#include "main/form1.h"
#include "main/picture_loader.h"

namespace artpack {

void TForm1::filesClick() { ShowSelectedFile(); }

void TForm1::ShowSelectedFile() {
  int i = 0;
  for (int k = 0; k < files->count(); ++k)
    if (files->selected(k)) i = k;
  if (i >= files->count()) return;
  browser.ChooseEntry(i, files->item(i));
}

void TForm1::btngfxClick() { browser.btngfxClick(); }

void TForm1::btnasciiClick() { browser.btnasciiClick(); }

void TForm1::btnsfxClick() { browser.btnsfxClick(player.MusicFiles, player.CurrentTrack); }

void TForm1::btnaboutClick() { browser.btnaboutClick(); }

void TForm1::imgboxClick() { browser.imgboxClick(); }

// --- what the viewers see of the main window ---

const std::vector<std::string>& TForm1::CategoryFiles(ListContent category) const {
  return browser.CategoryFiles(category);
}

int TForm1::CurrentIndex(ListContent category) const { return browser.CurrentIndex(category); }

void TForm1::LoadIntoPreview(const tk::Picture& picture) {
  Timer(TimerId::Timer3).setEnabled(false);
  imgbox->setPicture(picture);
}

void TForm1::StepPrevious(ListContent category, const std::function<void()>& load) {
  browser.StepPrevious(category, load);
}

void TForm1::StepNext(ListContent category, const std::function<void()>& load) {
  browser.StepNext(category, load);
}

// --- what the browser shows through the window ---

void TForm1::ShowList(const std::vector<std::string>& entries) {
  files->clear();
  for (const std::string& e : entries) files->add(e);
}

void TForm1::ShowLine(const std::string& line) {
  files->clear();
  files->add(line);
}

void TForm1::SelectEntry(int index) { files->setItemIndex(index); }

void TForm1::ShowPicture(const tk::Picture& picture) {
  imgbox->clearPicture();
  imgbox->setPicture(picture);
}

void TForm1::ClearPicture() { imgbox->clearPicture(); }

void TForm1::PreviewOpensViewer(bool opens) { imgbox->setCursor(opens ? kCursorOn : kCursorOff); }

void TForm1::RunCredits(bool run) { Timer(TimerId::Timer3).setEnabled(run); }

bool TForm1::ContentExists(const std::string& path) const { return FileExists(path); }

tk::Picture TForm1::DecodeForPreview(const std::string& path) {
  return LoadPictureFile(path, PreviewSize());
}

void TForm1::OpenPictureViewer() {
  if (ShowInPictureViewer) ShowInPictureViewer(imgbox->picture());
}

void TForm1::OpenTextArtViewer(const std::string& path) {
  if (ShowInTextArtViewer) ShowInTextArtViewer(path);
}

void TForm1::PlayListedFile(int index, const std::string& name, bool isModule) {
  player.PlayListedFile(index, name, isModule);
}

}  // namespace artpack
