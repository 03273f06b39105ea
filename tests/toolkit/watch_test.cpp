// Outside sources the event loop serves (the desktop's bus): a watched descriptor that can be
// read reaches its handler on the GUI thread, through the backend's wait, and only then.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <string>

#include "toolkit/application.h"
#include "toolkit/headless/headless_backend.h"

namespace tk {
namespace {

// Uses a pipe as the outside source: bytes put into one end make the other readable. Tests either
// let pass() wait and dispatch, or call waitEvent themselves to look at single events.
class WatchTest : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works with the -1
  // placeholders.
  void SetUp() override { ASSERT_EQ(pipe(ends.data()), 0); }
  void TearDown() override {
    for (int fd : ends) close(fd);
  }
  int readEnd() const { return ends[0]; }
  int writeEnd() const { return ends[1]; }
  void put(const std::string& bytes) const {
    ASSERT_EQ(write(writeEnd(), bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // Takes at most 64 bytes. The pipe is in blocking mode, so call this only when something has
  // been put in; on an empty pipe the read would hang.
  std::string take() const {
    std::array<char, 64> buf{};
    const ssize_t n = read(readEnd(), buf.data(), buf.size());
    return n > 0 ? std::string(buf.data(), size_t(n)) : std::string();
  }
  // One pass of the loop's event intake, as Application::run and the runner make it.
  int pass() {
    int events = 0;
    Event e;
    // The limit of 16 ends the pass when a handler leaves its source ready; without it such a
    // source would keep this loop going forever.
    while (events < 16 && backend.waitEvent(e, backend.nowMs())) {
      ++events;
      app.dispatch(e);
    }
    return events;
  }

  std::array<int, 2> ends{-1, -1};
  HeadlessBackend backend;
  Application app{backend};
};

TEST_F(WatchTest, AReadableDescriptorReachesItsHandlerOnce) {
  std::string got;
  int calls = 0;
  app.watch(readEnd(), false, [&] {
    ++calls;
    got += take();
  });
  EXPECT_EQ(pass(), 0) << "nothing to read yet";
  put("ab");
  EXPECT_EQ(pass(), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, "ab");
  // Readiness lasts as long as bytes are left, so the silence here depends on take() having
  // emptied the pipe.
  EXPECT_EQ(pass(), 0) << "the handler took everything";
}

TEST_F(WatchTest, TheEventNamesTheDescriptor) {
  app.watch(readEnd(), false, [] {});
  put("x");
  Event e;
  ASSERT_TRUE(backend.waitEvent(e, 0));
  EXPECT_EQ(e.type, Event::Type::Ready);
  EXPECT_EQ(e.fd, readEnd());
}

TEST_F(WatchTest, PostedInputComesBeforeAReadySource) {
  app.watch(readEnd(), false, [] {});
  put("x");
  Event key;
  key.type = Event::Type::KeyChar;
  key.ch = 'a';
  // Posted after the pipe became readable, yet delivered first: the order is by kind of source,
  // not by time.
  backend.postEvent(key);
  Event e;
  ASSERT_TRUE(backend.waitEvent(e, 0));
  EXPECT_EQ(e.type, Event::Type::KeyChar);
  ASSERT_TRUE(backend.waitEvent(e, 0));
  EXPECT_EQ(e.type, Event::Type::Ready);
}

TEST_F(WatchTest, AnUnwatchedDescriptorIsLeftAlone) {
  int calls = 0;
  app.watch(readEnd(), false, [&] { ++calls; });
  app.unwatch(readEnd());
  put("x");
  EXPECT_EQ(pass(), 0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(take(), "x") << "nobody read it";
}

TEST_F(WatchTest, WatchingAgainReplacesTheHandler) {
  int first = 0, second = 0;
  app.watch(readEnd(), false, [&] { ++first; });
  app.watch(readEnd(), false, [&] {
    // Draining the pipe is what makes the count below 1; otherwise the source would stay ready and
    // be served again in the same pass.
    ++second;
    take();
  });
  put("x");
  EXPECT_EQ(pass(), 1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(WatchTest, WritableWakesOnlyWhileAsked) {
  int calls = 0;
  app.watch(writeEnd(), true, [&] { ++calls; });
  Event e;
  ASSERT_TRUE(backend.waitEvent(e, 0)) << "an empty pipe can be written";
  EXPECT_EQ(e.fd, writeEnd());
  app.dispatch(e);
  EXPECT_EQ(calls, 1);
  // The pipe still has room, so only withdrawing the request stops the wakeups.
  app.setWritable(writeEnd(), false);
  EXPECT_EQ(pass(), 0);
  EXPECT_EQ(calls, 1);
}

TEST_F(WatchTest, AHandlerMayUnwatchItself) {
  int calls = 0;
  app.watch(readEnd(), false, [&] {
    ++calls;
    // Removes the watch while its own handler is running, so dispatch must cope with the entry
    // going away during the call. The byte is left unread on purpose, to show that the second pass
    // is quiet because of unwatch.
    app.unwatch(readEnd());
  });
  put("x");
  EXPECT_EQ(pass(), 1);
  EXPECT_EQ(pass(), 0) << "unread, but no longer watched";
  EXPECT_EQ(calls, 1);
}

TEST_F(WatchTest, AnErrorInTheHandlerGoesToTheErrorBox) {
  app.watch(readEnd(), false, [&] {
    // Read before throwing, or the source would stay ready and the pass would count more than one
    // event.
    take();
    throw std::runtime_error("bus broke");
  });
  put("x");
  EXPECT_EQ(pass(), 1);
  ASSERT_EQ(app.messagesShown().size(), 1u);
  EXPECT_EQ(app.messagesShown()[0].text, "bus broke.");
}

TEST_F(WatchTest, TwoReadySourcesTakeTurns) {
  std::array<int, 2> other{-1, -1};
  ASSERT_EQ(pipe(other.data()), 0);
  std::string order;
  app.watch(readEnd(), false, [&] { order += 'a'; });  // never drained: stays ready
  app.watch(other[0], false, [&] { order += 'b'; });
  put("x");
  ASSERT_EQ(write(other[1], "y", 1), 1);
  // Neither handler reads, so both sources are ready at each of the four waits, and the order
  // shows purely how the backend chooses.
  for (int n = 0; n < 4; ++n) {
    Event e;
    ASSERT_TRUE(backend.waitEvent(e, 0));
    app.dispatch(e);
  }
  EXPECT_EQ(order, "abab") << "one ready source must not starve the other";
  // TearDown closes only the fixture's own pair, so this second pipe is closed here.
  close(other[0]);
  close(other[1]);
}

}  // namespace
}  // namespace tk
