// The UI skin's steering wheel drawn turned, read back from the framebuffer of a real GL context
// (SDL's offscreen driver, Mesa's llvmpipe).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/window/gl_window.h"
#include "platform/render/gl/gl_renderer.h"

namespace pm::test {
namespace {

constexpr int kSize = 200;

// One frame holding the wheel over the whole window, turned `turn` degrees clockwise. It is drawn
// in a child process: Mesa keeps its allocations until exit, which the leak check would count.
std::vector<uint8_t> wheelDrawn(float turn) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::vector<uint8_t> px;
    {
      GlWindow window;
      std::string error;
      if (window.open("wheel", kSize, kSize, SDL_WINDOW_HIDDEN, &error)) {
        GlRenderer renderer;
        DrawList list;
        list.width = list.height = kSize;
        UiItem wheel;
        wheel.kind = UiItem::Kind::Icon;
        wheel.icon = UiIcon::Wheel;
        wheel.rect = {0, 0, kSize, kSize};
        wheel.turn = turn;
        list.ui.push_back(wheel);
        renderer.draw(list);
        px = renderer.readPixels(kSize, kSize);
      }
    }
    for (size_t done = 0; done < px.size();) {
      ssize_t n = write(fds[1], px.data() + done, px.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    _exit(px.empty() ? 1 : 0);
  }
  close(fds[1]);
  std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4);
  size_t got = 0;
  while (got < px.size()) {
    ssize_t n = read(fds[0], px.data() + got, px.size() - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (got != px.size() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return px;
}

// The glyph is a rim, a hub, a spoke across and one spoke down; 24 px out from the middle a
// white spoke or the dark disc behind it.
TEST(UiSkin, TheSteeringWheelIsDrawnTurned) {
  struct Case {
    float turn;
    bool up, down, left, right;  // a spoke there
  };
  const Case cases[] = {
      {0, false, true, true, true},
      {90, true, true, true, false},  // the lower spoke swings to the left
      {-90, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    const std::vector<uint8_t> px = wheelDrawn(c.turn);
    ASSERT_FALSE(px.empty()) << "no GL ES 3 context from SDL's offscreen driver";
    auto bright = [&](int x, int y) {
      const uint8_t* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
      return (p[0] + p[1] + p[2]) / 3 > 200;
    };
    const int m = kSize / 2, d = 24;
    EXPECT_EQ(bright(m, m - d), c.up);
    EXPECT_EQ(bright(m, m + d), c.down);
    EXPECT_EQ(bright(m - d, m), c.left);
    EXPECT_EQ(bright(m + d, m), c.right);
  }
}

}  // namespace
}  // namespace pm::test
