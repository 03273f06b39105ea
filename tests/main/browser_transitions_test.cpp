// The browser on its own, against a fake window that writes down what it is told to show.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>

#include "main/browser.h"
#include "main/browser_invariants.h"
#include "main/entry_kind.h"

namespace artpack {
namespace {

using Calls = std::vector<std::string>;
using List = std::vector<std::string>;

// An empty list gives an empty string, so ShowList with no entries would be written down as "list
// " and nothing after it.
std::string Joined(const List& entries) {
  std::string s;
  for (const std::string& e : entries) s += (s.empty() ? "" : ",") + e;
  return s;
}

// A window that shows nothing and writes down every call but the existence tests. It keeps
// what its list box holds, so that a test can choose from it. A file decodes to a picture as
// wide as its number in `pictures`; one in `broken` throws as a damaged file does.
class FakeWindow : public BrowserView {
 public:
  // Kept apart from `pictures` so that an entry can be listed by the browser and yet be gone from
  // the disk, which is how the tests play a vanished file.
  std::set<std::string> present;
  std::map<std::string, int> pictures;
  // A path in here needs no width in `pictures`, since the decode throws before looking it up.
  std::set<std::string> broken;
  Calls calls;
  List listed;

  void ShowList(const List& entries) override {
    calls.push_back("list " + Joined(entries));
    listed = entries;
  }
  // The line becomes the list's single entry, as in a real list box, so a test can also click on
  // the message.
  void ShowLine(const std::string& line) override {
    calls.push_back("line " + line);
    listed = {line};
  }
  void SelectEntry(int index) override { calls.push_back("select " + std::to_string(index)); }
  // The width stands for the picture: "show 1" is a.png and "show 11" is art.png. An empty picture
  // gives "show 0".
  void ShowPicture(const tk::Picture& picture) override {
    calls.push_back("show " + std::to_string(picture.width()));
  }
  void ClearPicture() override { calls.push_back("clear"); }
  void PreviewOpensViewer(bool opens) override {
    calls.push_back(opens ? "cursor opens" : "cursor plain");
  }
  void RunCredits(bool run) override { calls.push_back(run ? "credits on" : "credits off"); }
  bool ContentExists(const std::string& path) const override { return present.count(path) > 0; }
  // The call is written down before anything can throw, so a failed decode still appears in the
  // record and its place among the other calls can be checked. A path that is neither broken nor
  // in `pictures` makes at() throw std::out_of_range, which points to a gap in the test's own
  // setup.
  tk::Picture DecodeForPreview(const std::string& path) override {
    calls.push_back("decode " + path);
    if (broken.count(path)) throw std::runtime_error("PNG: invalid file signature.");
    return tk::Picture(tk::Bitmap(pictures.at(path), 1, tk::colors::white), tk::PictureFormat{});
  }
  void OpenPictureViewer() override { calls.push_back("picture viewer"); }
  void OpenTextArtViewer(const std::string& path) override {
    calls.push_back("text art viewer " + path);
  }
  void PlayListedFile(int index, const std::string& name, bool isModule) override {
    calls.push_back("play " + std::to_string(index) + " " + name +
                    (isModule ? " module" : " stream"));
  }
};

// The browser's flags as the runner's state shows them, and what its list shows.
std::string Described(const Browser& b) {
  // Indexed by the value of ListContent, so the names must stay in the order of its enumerators.
  static const char* const kLists[] = {"Placeholder", "Gfx", "Music", "Ascii"};
  std::string s = kLists[int(b.ListShows())];
  // A flag is written only when it is true, a number always with its value, and a field of another
  // type is left out. After the GFX button this gives "Gfx CurrentGfx=0 CurrentAscii=0
  // ListHoldsFiles GfxShown GfxCategory". The order is that of StateFields, so reordering the
  // fields there changes every expected string in this file.
  for (const tk::StateField& f : b.StateFields()) {
    const tk::StateValue v = f.get();
    if (const bool* on = std::get_if<bool>(&v); on && *on) s += " " + std::string(f.name);
    if (const int* n = std::get_if<int>(&v))
      s += " " + std::string(f.name) + "=" + std::to_string(*n);
  }
  return s;
}

// One module and one stream, so that the two kinds PlayListedFile tells apart are both at hand.
const List kMusic = {"x.mod", "y.mp3"};

// Gives each test a browser with four GFX and two ASCII entries and a fake window that knows most
// of those files. No folder is read: the lists are filled by hand.
class BrowserAlone : public testing::Test {
 protected:
  void SetUp() override {
    browser.GfxFiles = {"a.png", "b.jpg", "c.gif", "d.png.png"};
    browser.AsciiFiles = {"art.png", "page.png"};
    // c.gif and d.png.png are listed above but missing here, so to the browser they do not exist.
    // GFX widths start at 1 and ASCII widths at 11, which shows in a "show" call which folder the
    // picture came from.
    const std::pair<const char*, int> files[] = {{"Artpack/GFX/a.png", 1},
                                                 {"Artpack/GFX/b.jpg", 2},
                                                 {"Artpack/ASCII/art.png", 11},
                                                 {"Artpack/ASCII/page.png", 12}};
    for (auto [path, width] : files) {
      window.present.insert(path);
      window.pictures[path] = width;
    }
  }
  // Hands over the record and leaves it empty, so the next call returns only what happened in
  // between.
  Calls takeCalls() { return std::exchange(window.calls, {}); }
  // Chooses what the window's list holds at `index`, as a click on it does.
  void choose(int index) { browser.ChooseEntry(index, window.listed.at(index)); }

  // Must be declared before the browser, which is constructed with it; members are built in the
  // order of their declaration.
  FakeWindow window;
  Browser browser{window};
};

// One event with the exact calls it must cause, in order, and the state as Described must give it
// afterwards.
struct Step {
  const char* what;
  std::function<void(Browser&)> act;
  Calls calls;
  const char* state;
};

// All steps act on the same browser, so each starts from the state the one before it left, and a
// step put in or moved can change what later ones must expect. The order of the calls matters too:
// a PNG from GFX is decoded before "credits off", whereas a JPEG, a GIF or text art stops the
// credits first.
TEST_F(BrowserAlone, EventsTellTheWindowWhatToShow) {
  const Step steps[] = {
      {"SFX lists the music with the current track selected",
       [](Browser& b) { b.btnsfxClick(kMusic, 1); },
       {"list x.mod,y.mp3", "select 1"},
       "Music CurrentGfx=0 CurrentAscii=0 ListHoldsFiles MusicListShown"},
      {"SFX again only selects",
       [](Browser& b) { b.btnsfxClick(kMusic, 0); },
       {"select 0"},
       "Music CurrentGfx=0 CurrentAscii=0 ListHoldsFiles MusicListShown"},
      {"a music entry goes to the player",
       [](Browser& b) { b.ChooseEntry(1, "y.mp3"); },
       {"play 1 y.mp3 stream"},
       "Music CurrentGfx=0 CurrentAscii=0 ListHoldsFiles MusicListShown"},
      {"the player's next moves the music list's selection",
       [](Browser& b) { b.TrackSwitched(0); },
       {"select 0"},
       "Music CurrentGfx=0 CurrentAscii=0 ListHoldsFiles MusicListShown"},
      {"GFX lists the pictures and previews the current one, decoded before the credits stop",
       [](Browser& b) { b.btngfxClick(); },
       {"list a.png,b.jpg,c.gif,d.png.png", "select 0", "cursor opens", "decode Artpack/GFX/a.png",
        "credits off", "show 1"},
       "Gfx CurrentGfx=0 CurrentAscii=0 ListHoldsFiles GfxShown GfxCategory"},
      {"a JPEG: the credits stop before the decode",
       [](Browser& b) { b.ChooseEntry(1, "b.jpg"); },
       {"credits off", "decode Artpack/GFX/b.jpg", "show 2"},
       "Gfx CurrentGfx=1 CurrentAscii=0 ListHoldsFiles GfxShown GfxCategory"},
      {"a vanished GIF shows what its decoder kept (nothing yet); the index moves on",
       [](Browser& b) { b.ChooseEntry(2, "c.gif"); },
       {"credits off", "show 0"},
       "Gfx CurrentGfx=2 CurrentAscii=0 ListHoldsFiles GfxShown GfxCategory"},
      {"a vanished file opens no viewer",
       [](Browser& b) { b.imgboxClick(); },
       {},
       "Gfx CurrentGfx=2 CurrentAscii=0 ListHoldsFiles GfxShown GfxCategory"},
      {"an entry with two extensions is nothing",
       [](Browser& b) { b.ChooseEntry(3, "d.png.png"); },
       {},
       "Gfx CurrentGfx=2 CurrentAscii=0 ListHoldsFiles GfxShown GfxCategory"},
      {"the player's next leaves a picture list alone",
       [](Browser& b) { b.TrackSwitched(1); },
       {},
       "Gfx CurrentGfx=2 CurrentAscii=0 ListHoldsFiles GfxShown GfxCategory"},
      {"a JPEG again",
       [](Browser& b) { b.ChooseEntry(1, "b.jpg"); },
       {"credits off", "decode Artpack/GFX/b.jpg", "show 2"},
       "Gfx CurrentGfx=1 CurrentAscii=0 ListHoldsFiles GfxShown GfxCategory"},
      {"the preview opens the picture viewer",
       [](Browser& b) { b.imgboxClick(); },
       {"credits off", "picture viewer"},
       "Gfx CurrentGfx=1 CurrentAscii=0 ListHoldsFiles GfxShown GfxCategory"},
      {"about brings the credits back; the category stays",
       [](Browser& b) { b.btnaboutClick(); },
       {"cursor plain", "clear", "credits on"},
       "Gfx CurrentGfx=1 CurrentAscii=0 ListHoldsFiles GfxCategory"},
      {"after about the preview opens nothing",
       [](Browser& b) { b.imgboxClick(); },
       {},
       "Gfx CurrentGfx=1 CurrentAscii=0 ListHoldsFiles GfxCategory"},
      {"after about a PNG is still a picture",
       [](Browser& b) { b.ChooseEntry(0, "a.png"); },
       {"decode Artpack/GFX/a.png", "credits off", "show 1"},
       "Gfx CurrentGfx=0 CurrentAscii=0 ListHoldsFiles GfxShown GfxCategory"},
      {"ASCII lists the text art and previews its current entry, credits stopped first",
       [](Browser& b) { b.btnasciiClick(); },
       {"list art.png,page.png", "select 0", "cursor opens", "credits off",
        "decode Artpack/ASCII/art.png", "show 11"},
       "Ascii CurrentGfx=0 CurrentAscii=0 ListHoldsFiles AsciiShown"},
      {"a PNG of the text art",
       [](Browser& b) { b.ChooseEntry(1, "page.png"); },
       {"credits off", "decode Artpack/ASCII/page.png", "show 12"},
       "Ascii CurrentGfx=0 CurrentAscii=1 ListHoldsFiles AsciiShown"},
      {"the preview opens the text-art viewer on the file",
       [](Browser& b) { b.imgboxClick(); },
       {"credits off", "text art viewer Artpack/ASCII/page.png"},
       "Ascii CurrentGfx=0 CurrentAscii=1 ListHoldsFiles AsciiShown"},
      {"after about a PNG is still text art",
       [](Browser& b) {
         // Two events in one step: the credits come back, then the PNG is chosen. It must be
         // looked up under ASCII, since that category was used last.
         b.btnaboutClick();
         b.ChooseEntry(0, "art.png");
       },
       {"cursor plain", "clear", "credits on", "credits off", "decode Artpack/ASCII/art.png",
        "show 11"},
       "Ascii CurrentGfx=0 CurrentAscii=0 ListHoldsFiles AsciiShown"},
      {"GFX previews its own current entry again",
       [](Browser& b) { b.btngfxClick(); },
       {"list a.png,b.jpg,c.gif,d.png.png", "select 0", "cursor opens", "decode Artpack/GFX/a.png",
        "credits off", "show 1"},
       "Gfx CurrentGfx=0 CurrentAscii=0 ListHoldsFiles GfxShown GfxCategory"},
      {"SFX lists the music again; the preview stays",
       [](Browser& b) { b.btnsfxClick(kMusic, 1); },
       {"list x.mod,y.mp3", "select 1"},
       "Music CurrentGfx=0 CurrentAscii=0 ListHoldsFiles MusicListShown GfxShown GfxCategory"},
  };
  for (const Step& s : steps) {
    s.act(browser);
    // Taking the calls also clears them for the next step. EXPECT lets the table run on after a
    // mismatch, so the first step reported is the one to look at; later ones may fail only because
    // of it.
    EXPECT_EQ(takeCalls(), s.calls) << s.what;
    EXPECT_EQ(Described(browser), s.state) << s.what;
    EXPECT_EQ(browser.BrokenInvariant(), "") << s.what;
  }
}

TEST_F(BrowserAlone, BrokenPictureLeavesTheIndexAndTheCreditsAsTheyWere) {
  // The file has to exist as well as be broken: a missing GIF is not decoded at all and would not
  // throw.
  window.present.insert("Artpack/GFX/c.gif");
  window.broken.insert("Artpack/GFX/c.gif");
  browser.btngfxClick();
  takeCalls();
  // The browser does not catch the decoder's error; it reaches whoever called ChooseEntry. The
  // index is still 0 afterwards because it is set only once the decode has succeeded.
  EXPECT_THROW(browser.ChooseEntry(2, "c.gif"), std::runtime_error);
  EXPECT_EQ(takeCalls(), (Calls{"credits off", "decode Artpack/GFX/c.gif"}));
  EXPECT_EQ(browser.CurrentGfx, 0);
  // A PNG is decoded before the credits stop: they run on.
  window.present.insert("Artpack/GFX/d.png");
  window.broken.insert("Artpack/GFX/d.png");
  // Brings the credits back, so that a "credits off" in the calls checked below would mean the
  // broken PNG had stopped them.
  browser.btnaboutClick();
  takeCalls();
  // The name differs from the listed d.png.png on purpose. The path is built from the name passed
  // in, not from the list at that index.
  EXPECT_THROW(browser.ChooseEntry(3, "d.png"), std::runtime_error);
  EXPECT_EQ(takeCalls(), (Calls{"decode Artpack/GFX/d.png"}));
  // GfxShown is missing because the preview still shows the credits, while GfxCategory survives
  // the about button.
  EXPECT_EQ(Described(browser), "Gfx CurrentGfx=0 CurrentAscii=0 ListHoldsFiles GfxCategory");
}

TEST_F(BrowserAlone, EmptyCategoryShowsItsLineAndLeavesThePreview) {
  struct Case {
    const char* what;
    std::function<void(Browser&)> press;
    const char* line;
  };
  const Case cases[] = {
      {"GFX", [](Browser& b) { b.GfxFiles.clear(), b.btngfxClick(); }, "no pictures in directory"},
      {"ASCII", [](Browser& b) { b.AsciiFiles.clear(), b.btnasciiClick(); },
       "no ascii's in directory"},
      {"SFX", [](Browser& b) { b.btnsfxClick({}, 0); }, "no music in directory"},
  };
  for (const Case& c : cases) {
    // Each case works on its own copy of the window and its own browser, so a list emptied by one
    // case is full again for the next.
    FakeWindow w = window;
    Browser b{w};
    b.GfxFiles = browser.GfxFiles, b.AsciiFiles = browser.AsciiFiles;
    // Puts text art in the preview and then music in the list, so that the press under test has
    // both something to replace and something to leave alone.
    b.btnasciiClick();
    b.btnsfxClick(kMusic, 0);
    w.calls.clear();
    c.press(b);
    // The message is the one and only call: nothing is selected and the preview is neither cleared
    // nor redrawn. For SFX this also shows that an empty music list gives the line even though
    // music was already listed.
    EXPECT_EQ(w.calls, Calls{std::string("line ") + c.line}) << c.what;
    // The list held files once: that stays; the preview keeps the text art.
    EXPECT_EQ(Described(b), "Placeholder CurrentGfx=0 CurrentAscii=0 ListHoldsFiles AsciiShown")
        << c.what;
    EXPECT_EQ(b.BrokenInvariant(), "") << c.what;
  }
}

// Steps as the viewers make them. With four GFX entries, next from 3 gives 0 and previous from 0
// gives 3. The list's selection follows only if the list shows the category being stepped through;
// otherwise the index moves on its own.
TEST_F(BrowserAlone, ViewerStepsWrapAndMoveTheListOnlyWhileItShowsTheirCategory) {
  struct Case {
    const char* what;
    ListContent category;
    std::function<void(Browser&)> list;  // what the list shows before the step
    int from;
    bool forward;
    int to;
    int loads;
    Calls calls;
  };
  auto gfx = [](Browser& b) { b.btngfxClick(); };
  auto ascii = [](Browser& b) { b.btnasciiClick(); };
  auto music = [](Browser& b) { b.btnsfxClick(kMusic, 0); };
  const Case cases[] = {
      {"next in the middle", ListContent::Gfx, gfx, 1, true, 2, 1, {"select 2"}},
      {"next from the last wraps to the first", ListContent::Gfx, gfx, 3, true, 0, 1, {"select 0"}},
      {"previous from the first wraps to the last",
       ListContent::Gfx,
       gfx,
       0,
       false,
       3,
       1,
       {"select 3"}},
      {"previous in the middle", ListContent::Ascii, ascii, 1, false, 0, 1, {"select 0"}},
      {"with the music listed the list is left alone", ListContent::Gfx, music, 1, true, 2, 1, {}},
      {"with the other category listed the list is left alone",
       ListContent::Ascii,
       gfx,
       0,
       true,
       1,
       1,
       {}},
  };
  for (const Case& c : cases) {
    FakeWindow w = window;
    Browser b{w};
    b.GfxFiles = browser.GfxFiles, b.AsciiFiles = browser.AsciiFiles;
    // Pressed before the start index is set and the calls are cleared, so neither the press's own
    // calls nor the entry it previews gets into the result.
    c.list(b);
    (c.category == ListContent::Ascii ? b.CurrentAscii : b.CurrentGfx) = c.from;
    w.calls.clear();
    int loads = 0;
    // Stands in for the viewer's loading of the new entry. It checks the index while the step is
    // still under way, because a loader that asks for the current entry must already get the new
    // one.
    auto load = [&] {
      ++loads;
      EXPECT_EQ(b.CurrentIndex(c.category), c.to) << c.what << ": the index moves before the load";
    };
    if (c.forward) b.StepNext(c.category, load);
    else b.StepPrevious(c.category, load);
    EXPECT_EQ(b.CurrentIndex(c.category), c.to) << c.what;
    EXPECT_EQ(loads, c.loads) << c.what;
    EXPECT_EQ(w.calls, c.calls) << c.what;
  }
}

TEST_F(BrowserAlone, StepsThroughAnEmptyOrSingleEntryList) {
  // With no entries the index stays at 0 and nothing is loaded. With a single entry the step wraps
  // from 0 to 0 and loads it again.
  const std::pair<List, int> cases[] = {{{}, 0}, {{"only.png"}, 0}};
  for (const auto& [files, to] : cases) {
    for (bool forward : {true, false}) {
      browser.AsciiFiles = files;
      browser.CurrentAscii = 0;
      int loads = 0;
      auto load = [&] { ++loads; };
      if (forward) browser.StepNext(ListContent::Ascii, load);
      else browser.StepPrevious(ListContent::Ascii, load);
      EXPECT_EQ(browser.CurrentAscii, to) << files.size() << " entries, forward " << forward;
      // The number of loads happens to equal the number of entries, 0 or 1. That would not hold
      // for longer lists, where one step is still one load.
      EXPECT_EQ(loads, static_cast<int>(files.size())) << files.size() << " entries";
    }
  }
}

// The ASCII list is showing, so a step that succeeds would select entry 1. Selecting comes after
// the load, so the exception skips it, while the index, moved before the load, stays at 1.
TEST_F(BrowserAlone, FailedLoadMovesTheIndexButNotTheList) {
  browser.btnasciiClick();
  takeCalls();
  auto broken = [] { throw std::runtime_error("PNG: invalid file signature."); };
  EXPECT_THROW(browser.StepNext(ListContent::Ascii, broken), std::runtime_error);
  EXPECT_EQ(browser.CurrentAscii, 1);
  EXPECT_EQ(takeCalls(), Calls{});
}

TEST(EntryKind, FirstOccurrenceOfAKnownExtensionDecides) {
  const std::pair<const char*, EntryKind> cases[] = {
      {"a.png", EntryKind::Png},       {"A.PNG", EntryKind::Png},
      {"a.jpg", EntryKind::Jpeg},      {"a.JPEG", EntryKind::Jpeg},
      {"a.gif", EntryKind::Gif},       {"a.bmp", EntryKind::None},
      {"a.png.png", EntryKind::None},  {"a.xm", EntryKind::Module},
      {"a.S3M", EntryKind::Module},    {"a.mod", EntryKind::Module},
      {"a.it", EntryKind::Module},     {"a.mp3", EntryKind::Mp3},
      {"", EntryKind::None},           {"no pictures in directory", EntryKind::None},
      {"a.png.xm", EntryKind::Module}, {"a.pngx", EntryKind::None},
  };
  for (auto [name, kind] : cases) EXPECT_EQ(KindOf(name), kind) << '"' << name << '"';
}

// Checks the rules on plain values, including combinations that the browser's events should never
// produce.
TEST(BrowserInvariants, NameWhatIsOutOfStep) {
  using L = ListContent;
  using P = PreviewContent;
  struct Case {
    // In order: what the list shows, what the preview shows, whether GFX was the category used
    // last, and whether the list has ever held files.
    BrowserShows shows;
    // How many files each category has. A list that shows a category needs at least one, but a
    // preview may outlive its files' listing, and a category not on show may be empty.
    int gfx, ascii;
    // The message expected, empty when the rules hold. Each bad case breaks a single rule, so the
    // order in which the rules are tested does not matter here.
    const char* broken;
  };
  const Case cases[] = {
      {{L::Placeholder, P::Credits, false, false}, 0, 0, ""},
      {{L::Gfx, P::Gfx, true, true}, 3, 0, ""},
      {{L::Music, P::Ascii, false, true}, 0, 2, ""},
      {{L::Placeholder, P::Gfx, true, true}, 3, 2, ""},
      {{L::Gfx, P::Gfx, true, true}, 0, 2, "list shows pictures of none"},
      {{L::Ascii, P::Ascii, false, true}, 3, 0, "list shows text art of none"},
      {{L::Gfx, P::Credits, false, true}, 3, 2, "list shows pictures but ASCII was used last"},
      {{L::Ascii, P::Credits, true, true}, 3, 2, "list shows text art but GFX was used last"},
      {{L::Music, P::Gfx, false, true}, 3, 2, "preview shows a picture but ASCII was used last"},
      {{L::Music, P::Ascii, true, true}, 3, 2, "preview shows text art but GFX was used last"},
      {{L::Music, P::Credits, false, false},
       3,
       2,
       "list or preview shows an entry but no files were ever listed"},
      {{L::Placeholder, P::Ascii, false, false},
       3,
       2,
       "list or preview shows an entry but no files were ever listed"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShowsOutOfStep(c.shows, c.gfx, c.ascii), c.broken)
        << "list " << int(c.shows.list) << ", preview " << int(c.shows.preview);

  // Index, number of entries, and whether the pair is allowed. Index 0 is allowed even for an
  // empty list, as that is where an index rests when there is nothing to point at; otherwise it
  // must be below the count, so 2 of 3 passes and 3 of 3 does not.
  const std::tuple<int, int, bool> indexes[] = {{0, 0, true},  {1, 0, false}, {-1, 0, false},
                                                {0, 3, true},  {2, 3, true},  {3, 3, false},
                                                {-1, 3, false}};
  for (auto [index, count, holds] : indexes)
    EXPECT_EQ(IndexOutOfRange("CurrentGfx", index, count), holds ? "" : "CurrentGfx out of range")
        << index << " of " << count;
}

TEST_F(BrowserAlone, BrokenIndexIsReported) {
  // Two text-art entries are listed, so 2 is one past the last.
  browser.CurrentAscii = 2;
  EXPECT_EQ(browser.BrokenInvariant(), "CurrentAscii out of range");
}

// Any order of events keeps the invariants, and the window's list box holds the list the
// browser says it shows.
TEST_F(BrowserAlone, RandomEventsKeepTheInvariants) {
  window.present.insert("Artpack/GFX/c.gif");
  // Needed along with `present`: without a width the fake's decode would throw, and the exception
  // would end the test.
  window.pictures["Artpack/GFX/c.gif"] = 3;
  // The fixed seed repeats the same events on each run, so a failure at "event 812" can be
  // replayed. The standard leaves the distribution's algorithm open, so another standard library
  // may give another sequence.
  std::mt19937 random(20240611);
  // Gives 0 to n - 1, so n must be at least 1.
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const std::function<void()> events[] = {
      [&] { browser.btngfxClick(); },
      [&] { browser.btnasciiClick(); },
      [&] { browser.btnsfxClick(kMusic, pick(2)); },
      [&] { browser.btnaboutClick(); },
      [&] { browser.imgboxClick(); },
      [&] { choose(pick(static_cast<int>(window.listed.size()))); },
      [&] { browser.TrackSwitched(pick(2)); },
      [&] { browser.StepNext(pick(2) ? ListContent::Gfx : ListContent::Ascii, [] {}); },
      [&] { browser.StepPrevious(pick(2) ? ListContent::Gfx : ListContent::Ascii, [] {}); },
  };
  // The first event may be a choice from the list, and an empty list would make pick's range run
  // from 0 to -1. The line stands for what the list box holds before a category is pressed.
  window.listed = {"- Select Category -"};
  for (int i = 0; i < 5000; ++i) {
    events[pick(std::size(events))]();
    // ASSERT ends the test at the first broken rule, since the events after it would start from a
    // state that is already wrong.
    ASSERT_EQ(browser.BrokenInvariant(), "") << "event " << i;
    const ListContent shows = browser.ListShows();
    // A message line has no file list behind it to compare with.
    if (shows == ListContent::Placeholder) continue;
    const List& expected = shows == ListContent::Music ? kMusic : browser.CategoryFiles(shows);
    ASSERT_EQ(window.listed, expected) << "event " << i;
  }
}

}  // namespace
}  // namespace artpack
