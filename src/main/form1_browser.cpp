// The category list and the preview: the GFX, SFX, ASCII and about buttons fill the list or
// give the preview back to the credits; choosing an entry previews a picture or text art, or
// plays music; clicking the preview opens a viewer.
#include <string_view>

#include "main/content_paths.h"
#include "main/form1.h"
#include "main/picture_files.h"

namespace artpack {
namespace {

// An entry has extension E when the first occurrence of E in its lower-cased text (A to Z
// only) is at its very end: "a.png.png" has none.
bool HasExtension(const std::string& entry, std::string_view ext) {
  std::string lower = entry;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  const size_t at = lower.find(ext);
  return at != std::string::npos && at + ext.size() == lower.size();
}

enum class EntryKind { Jpeg, Gif, Png, Module, Mp3, None };

struct ExtensionRule {
  std::string_view ext;
  EntryKind kind;
};

// Tested in this order; the first that matches decides.
constexpr ExtensionRule kDispatch[] = {
    {".jpg", EntryKind::Jpeg}, {".gif", EntryKind::Gif},   {".png", EntryKind::Png},
    {".xm", EntryKind::Module}, {".it", EntryKind::Module}, {".s3m", EntryKind::Module},
    {".mod", EntryKind::Module}, {".mp3", EntryKind::Mp3}};

EntryKind KindOf(const std::string& entry) {
  for (const ExtensionRule& r : kDispatch)
    if (HasExtension(entry, r.ext)) return r.kind;
  return EntryKind::None;
}

}  // namespace

void TForm1::filesClick() { ShowSelectedFile(); }

void TForm1::SetPreview(const tk::Picture& picture) {
  imgbox->clearPicture();
  imgbox->setPicture(picture);
}

void TForm1::LoadIntoPreview(const tk::Picture& picture) {
  Timer(3).setEnabled(false);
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
      tk::Picture& decoder = kind == EntryKind::Jpeg ? PreviewJpeg : PreviewGif;
      Timer(3).setEnabled(false);
      if (FileExists(gfxPath)) decoder = LoadPictureFile(gfxPath, PreviewSize());
      SetPreview(decoder);
      CurrentGfx = i;
      GfxShown = true;
      break;
    }
    case EntryKind::Png:
      if (GfxShown || GfxCategory) {
        // The picture is loaded before the credits stop.
        if (FileExists(gfxPath)) PreviewPng = LoadPictureFile(gfxPath, PreviewSize());
        Timer(3).setEnabled(false);
        SetPreview(PreviewPng);
        CurrentGfx = i;
        GfxShown = true;
      } else {
        Timer(3).setEnabled(false);
        const std::string asciiPath = ContentPath(kAsciiFolder, entry);
        if (FileExists(asciiPath)) PreviewPng = LoadPictureFile(asciiPath, PreviewSize());
        SetPreview(PreviewPng);
        CurrentAscii = i;
        AsciiShown = true;
      }
      break;
    case EntryKind::Module:
    case EntryKind::Mp3:
      PlayListedFile(i, entry, kind == EntryKind::Module);
      break;
    case EntryKind::None:
      break;
  }
}

void TForm1::SelectListEntry(int index, ListContent content) {
  if (ListShows == content && index >= 0 && index < files->count()) files->setItemIndex(index);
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
  if (GfxFiles.empty()) {
    ShowPlaceholder(*files, "no pictures in directory");
    ListShows = ListContent::Placeholder;
    MusicListShown = false;
    return;
  }
  AsciiShown = false;
  GfxShown = true;
  GfxCategory = true;
  FillList(*files, GfxFiles);
  ListShows = ListContent::Gfx;
  ListHoldsFiles = true;
  MusicListShown = false;
  files->setItemIndex(CurrentGfx);
  imgbox->setCursor(2);
  ShowSelectedFile();
}

void TForm1::btnasciiClick() {
  if (AsciiFiles.empty()) {
    ShowPlaceholder(*files, "no ascii's in directory");
    ListShows = ListContent::Placeholder;
    MusicListShown = false;
    return;
  }
  FillList(*files, AsciiFiles);
  ListShows = ListContent::Ascii;
  ListHoldsFiles = true;
  GfxShown = false;
  MusicListShown = false;
  GfxCategory = false;
  AsciiShown = true;
  files->setItemIndex(CurrentAscii);
  imgbox->setCursor(2);
  ShowSelectedFile();
}

void TForm1::btnsfxClick() {
  if (MusicFiles.empty()) {
    ShowPlaceholder(*files, "no music in directory");
    ListShows = ListContent::Placeholder;
    return;
  }
  if (!MusicListShown) FillList(*files, MusicFiles);
  ListShows = ListContent::Music;
  ListHoldsFiles = true;
  MusicListShown = true;
  files->setItemIndex(CurrentTrack);
}

void TForm1::btnaboutClick() {
  imgbox->setCursor(1);
  GfxShown = false;
  AsciiShown = false;
  imgbox->clearPicture();
  Timer(3).setEnabled(true);
}

void TForm1::imgboxClick() {
  if (!ListHoldsFiles) return;
  auto valid = [](int i, const std::vector<std::string>& list) {
    return i >= 0 && i < static_cast<int>(list.size());
  };
  if (GfxShown && valid(CurrentGfx, GfxFiles) && FileExists(ContentPath(kGfxFolder, GfxFiles[CurrentGfx]))) {
    Timer(3).setEnabled(false);
    if (ShowInPictureViewer) ShowInPictureViewer(imgbox->picture());
  }
  if (AsciiShown && valid(CurrentAscii, AsciiFiles)) {
    const std::string path = ContentPath(kAsciiFolder, AsciiFiles[CurrentAscii]);
    if (FileExists(path)) {
      Timer(3).setEnabled(false);
      if (ShowInTextArtViewer) ShowInTextArtViewer(path);
    }
  }
}

}  // namespace artpack
