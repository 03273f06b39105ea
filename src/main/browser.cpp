/*
 * Turns button clicks, list choices and viewer steps into calls on the view, and records in shows_
 * what the list and the preview hold afterwards. The category buttons run through ListCategory,
 * which updates that record and then hands the current entry to ChooseEntry. ChooseEntry sorts by
 * kind: a picture is decoded and moves its category's index, a music file goes to the player.
 * Later events read the record, which decides a PNG's folder, what a click on the preview opens
 * and whether a step moves the selection.
 */
#include "main/browser.h"

#include "main/content_paths.h"
#include "main/entry_kind.h"

namespace artpack {

// Every value but Ascii falls to the GFX side, Music and Placeholder included, so callers must
// pass Gfx or Ascii.
const std::vector<std::string>& Browser::CategoryFiles(ListContent category) const {
  return category == ListContent::Ascii ? AsciiFiles : GfxFiles;
}

int Browser::CurrentIndex(ListContent category) const {
  return category == ListContent::Ascii ? CurrentAscii : CurrentGfx;
}

int& Browser::Current(ListContent category) {
  return category == ListContent::Ascii ? CurrentAscii : CurrentGfx;
}

void Browser::btngfxClick() { ListCategory(ListContent::Gfx, "no pictures in directory"); }

void Browser::btnasciiClick() { ListCategory(ListContent::Ascii, "no ascii's in directory"); }

void Browser::ListCategory(ListContent category, const char* emptyLine) {
  const std::vector<std::string>& files = CategoryFiles(category);
  // An empty category replaces only the list: the preview, gfxCategory and filesListed keep their
  // values.
  if (files.empty()) {
    view_.ShowLine(emptyLine);
    shows_.list = ListContent::Placeholder;
    return;
  }
  const bool gfx = category == ListContent::Gfx;
  // Both must be set before ChooseEntry below: PreviewPng reads them to pick the folder, and a
  // stale value would look for a text-art PNG among the pictures.
  shows_.preview = gfx ? PreviewContent::Gfx : PreviewContent::Ascii;
  shows_.gfxCategory = gfx;
  view_.ShowList(files);
  shows_.list = category;
  shows_.filesListed = true;
  const int current = CurrentIndex(category);
  view_.SelectEntry(current);
  view_.PreviewOpensViewer(true);
  ChooseEntry(current, files.at(current));
}

void Browser::btnsfxClick(const std::vector<std::string>& musicFiles, int currentTrack) {
  if (musicFiles.empty()) {
    view_.ShowLine("no music in directory");
    shows_.list = ListContent::Placeholder;
    return;
  }
  // A music list already on show is not filled again; only its selection moves.
  if (!MusicListShown()) view_.ShowList(musicFiles);
  shows_.list = ListContent::Music;
  shows_.filesListed = true;
  view_.SelectEntry(currentTrack);
}

void Browser::btnaboutClick() {
  view_.PreviewOpensViewer(false);
  // gfxCategory stays as it is, so a PNG chosen after the credits still resolves to the category
  // used last.
  shows_.preview = PreviewContent::Credits;
  view_.ClearPicture();
  view_.RunCredits(true);
}

void Browser::ChooseEntry(int index, const std::string& entry) {
  const EntryKind kind = KindOf(entry);
  switch (kind) {
    case EntryKind::Jpeg:
    case EntryKind::Gif:
      view_.RunCredits(false);
      PreviewPicture(index, ContentPath(kGfxFolder, entry),
                     kind == EntryKind::Jpeg ? jpegDecoder_ : gifDecoder_);
      break;
    case EntryKind::Png:
      PreviewPng(index, entry);
      break;
    case EntryKind::Module:
    case EntryKind::Mp3:
      view_.PlayListedFile(index, entry, kind == EntryKind::Module);
      break;
    case EntryKind::None:
      break;
  }
}

// A file that vanished shows what `decoder` holds from before; the index moves on all the same.
void Browser::PreviewPicture(int index, const std::string& path, tk::Picture& decoder) {
  if (view_.ContentExists(path)) decoder = view_.DecodeForPreview(path);
  view_.ShowPicture(decoder);
  // Not reached when decoding throws, so a broken file leaves the index and the preview record
  // unchanged.
  CurrentGfx = index;
  shows_.preview = PreviewContent::Gfx;
}

// A ".png" entry is a picture while the preview shows one or GFX was used more recently
// than ASCII; otherwise it is text art.
void Browser::PreviewPng(int index, const std::string& entry) {
  if (GfxShown() || shows_.gfxCategory) {
    // The picture is loaded before the credits stop: a broken file leaves them running.
    const std::string path = ContentPath(kGfxFolder, entry);
    if (view_.ContentExists(path)) pngDecoder_ = view_.DecodeForPreview(path);
    view_.RunCredits(false);
    view_.ShowPicture(pngDecoder_);
    CurrentGfx = index;
    shows_.preview = PreviewContent::Gfx;
    return;
  }
  view_.RunCredits(false);
  const std::string path = ContentPath(kAsciiFolder, entry);
  if (view_.ContentExists(path)) pngDecoder_ = view_.DecodeForPreview(path);
  view_.ShowPicture(pngDecoder_);
  CurrentAscii = index;
  shows_.preview = PreviewContent::Ascii;
}

void Browser::imgboxClick() {
  // Until some list has held files there is nothing to open; after that the indexes are still
  // checked against their lists.
  if (!shows_.filesListed) return;
  auto valid = [](int i, const std::vector<std::string>& list) {
    return i >= 0 && i < static_cast<int>(list.size());
  };
  if (GfxShown() && valid(CurrentGfx, GfxFiles) &&
      view_.ContentExists(ContentPath(kGfxFolder, GfxFiles[CurrentGfx]))) {
    view_.RunCredits(false);
    view_.OpenPictureViewer();
  }
  if (AsciiShown() && valid(CurrentAscii, AsciiFiles)) {
    const std::string path = ContentPath(kAsciiFolder, AsciiFiles[CurrentAscii]);
    if (view_.ContentExists(path)) {
      view_.RunCredits(false);
      view_.OpenTextArtViewer(path);
    }
  }
}

void Browser::TrackSwitched(int index) {
  if (MusicListShown()) view_.SelectEntry(index);
}

void Browser::StepPrevious(ListContent category, const std::function<void()>& load) {
  int& current = Current(category);
  const int n = static_cast<int>(CategoryFiles(category).size());
  // Wraps by stepping from one past the end: with 5 files, 0 becomes 5, then 4. With no files it
  // stays 0 and load is skipped. The index has already moved when load runs, and stays moved if
  // load throws.
  if (current == 0) current = n;
  if (current > 0) {
    --current;
    load();
  }
  SelectIfListed(current, category);
}

void Browser::StepNext(ListContent category, const std::function<void()>& load) {
  int& current = Current(category);
  const int n = static_cast<int>(CategoryFiles(category).size());
  // Wraps through -1: with 5 files, 4 becomes -1, then 0. A single file is loaded again. With no
  // files, 0 matches neither test and stays.
  if (current == n - 1) current = -1;
  if (current < n - 1) {
    ++current;
    load();
  }
  SelectIfListed(current, category);
}

// With the music or an empty-category line in the list, the list is left alone.
void Browser::SelectIfListed(int index, ListContent category) {
  const int n = static_cast<int>(CategoryFiles(category).size());
  if (shows_.list == category && index >= 0 && index < n) view_.SelectEntry(index);
}

tk::StateFields Browser::StateFields() const {
  // The flag readers capture this, so they may be called only while the browser lives.
  return {tk::field("GfxFiles", GfxFiles),
          tk::field("AsciiFiles", AsciiFiles),
          tk::field("CurrentGfx", CurrentGfx),
          tk::field("CurrentAscii", CurrentAscii),
          {"ListHoldsFiles", [this] { return ListHoldsFiles(); }},
          {"MusicListShown", [this] { return MusicListShown(); }},
          {"GfxShown", [this] { return GfxShown(); }},
          {"AsciiShown", [this] { return AsciiShown(); }},
          {"GfxCategory", [this] { return GfxCategory(); }}};
}

}  // namespace artpack
