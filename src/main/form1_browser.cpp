// The category list and the preview: the GFX, SFX, ASCII and about buttons fill the list or
// give the preview back to the credits; choosing an entry previews a picture or text art, or
// plays music; clicking the preview opens a viewer.
#include "main/content_paths.h"
#include "main/cursor_slots.h"
#include "main/form1.h"
#include "main/picture_loader.h"
#include "media/picture_decoder.h"
#include "toolkit/file_names.h"

namespace artpack {
namespace {

enum class EntryKind { Jpeg, Gif, Png, Module, Mp3, None };

// The preview keeps one decoder a picture format; a format it has no decoder for (the
// catalogue never lists one) is no entry to act on.
EntryKind PictureKind(media::FileType type) {
  switch (type) {
    case media::FileType::Jpeg: return EntryKind::Jpeg;
    case media::FileType::Gif: return EntryKind::Gif;
    case media::FileType::Png: return EntryKind::Png;
    case media::FileType::Bmp: break;
  }
  return EntryKind::None;
}

// An entry ends in at most one known extension, by the list's rule (tk::HasExtension).
EntryKind KindOf(const std::string& entry) {
  for (const media::PictureExtension& e : media::kPictureExtensions)
    if (tk::HasExtension(entry, e.ext)) return PictureKind(e.type);
  for (std::string_view ext : kModuleExtensions)
    if (tk::HasExtension(entry, ext)) return EntryKind::Module;
  return Player::IsMp3Name(entry) ? EntryKind::Mp3 : EntryKind::None;
}

}  // namespace

void TForm1::filesClick() { ShowSelectedFile(); }

const std::vector<std::string>& TForm1::CategoryFiles(ListContent category) const {
  return category == ListContent::Ascii ? browser.AsciiFiles : browser.GfxFiles;
}

int& TForm1::CurrentIndex(ListContent category) {
  return category == ListContent::Ascii ? browser.CurrentAscii : browser.CurrentGfx;
}

void TForm1::SetPreview(const tk::Picture& picture) {
  imgbox->clearPicture();
  imgbox->setPicture(picture);
}

void TForm1::LoadIntoPreview(const tk::Picture& picture) {
  Timer(TimerId::Timer3).setEnabled(false);
  imgbox->setPicture(picture);
}

void TForm1::ShowSelectedFile() {
  int i = 0;
  for (int k = 0; k < files->count(); ++k)
    if (files->selected(k)) i = k;
  if (i >= files->count()) return;
  const std::string entry = files->item(i);
  const EntryKind kind = KindOf(entry);
  const std::string gfxPath = ContentPath(kGfxFolder, entry);
  switch (kind) {
    case EntryKind::Jpeg:
    case EntryKind::Gif: {
      tk::Picture& decoder = kind == EntryKind::Jpeg ? browser.PreviewJpeg : browser.PreviewGif;
      Timer(TimerId::Timer3).setEnabled(false);
      if (FileExists(gfxPath)) decoder = LoadPictureFile(gfxPath, PreviewSize());
      SetPreview(decoder);
      browser.CurrentGfx = i;
      browser.GfxShown = true;
      break;
    }
    case EntryKind::Png:
      if (browser.GfxShown || browser.GfxCategory) {
        // The picture is loaded before the credits stop.
        if (FileExists(gfxPath)) browser.PreviewPng = LoadPictureFile(gfxPath, PreviewSize());
        Timer(TimerId::Timer3).setEnabled(false);
        SetPreview(browser.PreviewPng);
        browser.CurrentGfx = i;
        browser.GfxShown = true;
      } else {
        Timer(TimerId::Timer3).setEnabled(false);
        const std::string asciiPath = ContentPath(kAsciiFolder, entry);
        if (FileExists(asciiPath)) browser.PreviewPng = LoadPictureFile(asciiPath, PreviewSize());
        SetPreview(browser.PreviewPng);
        browser.CurrentAscii = i;
        browser.AsciiShown = true;
      }
      break;
    case EntryKind::Module:
    case EntryKind::Mp3:
      player.PlayListedFile(i, entry, kind == EntryKind::Module);
      break;
    case EntryKind::None:
      break;
  }
}

void TForm1::SelectListEntry(int index, ListContent content) {
  if (browser.ListShows == content && index >= 0 && index < files->count()) files->setItemIndex(index);
}

namespace {

void FillList(tk::ListBox& list, const std::vector<std::string>& names) {
  list.clear();
  for (const std::string& n : names) list.add(n);
}

void ShowPlaceholder(tk::ListBox& list, const char* line) {
  list.clear();
  list.add(line);
}

}  // namespace

void TForm1::btngfxClick() {
  if (browser.GfxFiles.empty()) {
    ShowPlaceholder(*files, "no pictures in directory");
    browser.ListShows = ListContent::Placeholder;
    browser.MusicListShown = false;
    return;
  }
  browser.AsciiShown = false;
  browser.GfxShown = true;
  browser.GfxCategory = true;
  FillList(*files, browser.GfxFiles);
  browser.ListShows = ListContent::Gfx;
  browser.ListHoldsFiles = true;
  browser.MusicListShown = false;
  files->setItemIndex(browser.CurrentGfx);
  imgbox->setCursor(kCursorOn);
  ShowSelectedFile();
}

void TForm1::btnasciiClick() {
  if (browser.AsciiFiles.empty()) {
    ShowPlaceholder(*files, "no ascii's in directory");
    browser.ListShows = ListContent::Placeholder;
    browser.MusicListShown = false;
    return;
  }
  FillList(*files, browser.AsciiFiles);
  browser.ListShows = ListContent::Ascii;
  browser.ListHoldsFiles = true;
  browser.GfxShown = false;
  browser.MusicListShown = false;
  browser.GfxCategory = false;
  browser.AsciiShown = true;
  files->setItemIndex(browser.CurrentAscii);
  imgbox->setCursor(kCursorOn);
  ShowSelectedFile();
}

void TForm1::btnsfxClick() {
  if (player.MusicFiles.empty()) {
    ShowPlaceholder(*files, "no music in directory");
    browser.ListShows = ListContent::Placeholder;
    return;
  }
  if (!browser.MusicListShown) FillList(*files, player.MusicFiles);
  browser.ListShows = ListContent::Music;
  browser.ListHoldsFiles = true;
  browser.MusicListShown = true;
  files->setItemIndex(player.CurrentTrack);
}

void TForm1::btnaboutClick() {
  imgbox->setCursor(kCursorOff);
  browser.GfxShown = false;
  browser.AsciiShown = false;
  imgbox->clearPicture();
  Timer(TimerId::Timer3).setEnabled(true);
}

void TForm1::imgboxClick() {
  if (!browser.ListHoldsFiles) return;
  auto valid = [](int i, const std::vector<std::string>& list) {
    return i >= 0 && i < static_cast<int>(list.size());
  };
  if (browser.GfxShown && valid(browser.CurrentGfx, browser.GfxFiles) && FileExists(ContentPath(kGfxFolder, browser.GfxFiles[browser.CurrentGfx]))) {
    Timer(TimerId::Timer3).setEnabled(false);
    if (ShowInPictureViewer) ShowInPictureViewer(imgbox->picture());
  }
  if (browser.AsciiShown && valid(browser.CurrentAscii, browser.AsciiFiles)) {
    const std::string path = ContentPath(kAsciiFolder, browser.AsciiFiles[browser.CurrentAscii]);
    if (FileExists(path)) {
      Timer(TimerId::Timer3).setEnabled(false);
      if (ShowInTextArtViewer) ShowInTextArtViewer(path);
    }
  }
}

}  // namespace artpack
