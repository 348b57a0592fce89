// Whether a frame needs drawing: a frame that shows what is on screen is skipped, and every change
// a player could see is drawn.
#include "platform/render/frame_digest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_placement.h"

namespace pm::test {
namespace {

TEST(RedrawGate, DrawsOnlyWhatDiffersFromTheScreen) {
  RedrawGate gate;
  EXPECT_TRUE(gate.shouldDraw(7)) << "nothing is on screen yet";
  EXPECT_FALSE(gate.shouldDraw(7));
  EXPECT_FALSE(gate.shouldDraw(7));
  EXPECT_TRUE(gate.shouldDraw(8));
  // The gate compares with the last digest it let through, not with every one it has seen: 8
  // replaced 7, so 7 counts as new.
  EXPECT_TRUE(gate.shouldDraw(7)) << "back to an earlier picture is still a change";
  gate.invalidate();
  EXPECT_TRUE(gate.shouldDraw(7)) << "an exposed window is drawn again";
  EXPECT_FALSE(gate.shouldDraw(7));
  // Drawn: the first 7, the 8, the 7 after it and the 7 after invalidate. Skipped: the two repeats
  // of the first 7 and the last call.
  EXPECT_EQ(gate.drawn(), 4u);
  EXPECT_EQ(gate.skipped(), 3u);
}

// A small scene: a camera, a lamp, a box, a button with a caption and a label.
struct Scene {
  Scene() {
    engine.createObject("Eye").addComponent<Camera>().main = true;
    GameObject& lamp = engine.createObject("Lamp");
    lamp.setPosition({0, 2, 8});
    light = &lamp.addComponent<Light>();
    box = &engine.createObject("Box");
    box->setPosition({0, 0, 10});
    MeshRenderer& r = box->addComponent<MeshRenderer>();
    r.shape = MeshShape::Box;
    r.size = {2, 2, 2};
    button = &engine.createObject("Go");
    button->addComponent<Image>();
    button->addComponent<UiPlacement>().at(0.5f, 0.5f, 200, 80);
    button->addComponent<Button>();
    group = &button->addComponent<CanvasGroup>();
    caption = &engine.createObject("Text", button->ref()).addComponent<Text>();
    caption->setText("Go");
    score = &engine.createObject("Score").addComponent<Text>();
    score->setText("3");
  }
  // Builds the list afresh without running a frame, so two digests taken in a row differ only by
  // what was set between them or by the size asked for.
  uint64_t digest(int width = 1280, int height = 720) {
    return drawListDigest(buildDrawList(engine, width, height));
  }

  Engine engine;
  Light* light = nullptr;
  GameObject* box = nullptr;
  GameObject* button = nullptr;
  Text* caption = nullptr;
  Text* score = nullptr;  // a label on its own, drawn in its own colour
  CanvasGroup* group = nullptr;
};

TEST(FrameDigest, AStillFrameKeepsItsDigestAndEveryVisibleChangeAltersIt) {
  {
    Scene s;
    const uint64_t still = s.digest();
    s.engine.runFrame(Engine::kHeadlessFrame);
    EXPECT_EQ(s.digest(), still) << "a frame with nothing changed would be drawn again";
    // Both sizes are 16:9, so the view's proportions stay the same and the size itself has to
    // alter the digest.
    EXPECT_NE(s.digest(1280, 720), s.digest(1024, 576)) << "a resized window";
  }
  struct Change {
    const char* what;
    std::function<void(Scene&)> apply;
  };
  const std::vector<Change> changes = {
      {"box moved",
       [](Scene& s) {
         s.box->setPosition({0.01f, 0, 10});
       }},
      {"box turned", [](Scene& s) { s.box->setRotation(Quat::euler(0, 1, 0)); }},
      {"box recoloured",
       [](Scene& s) { s.box->getComponent<MeshRenderer>()->material().color = Color::red(); }},
      {"box hidden", [](Scene& s) { s.box->setActive(false); }},
      {"camera moved",
       [](Scene& s) {
         s.engine.find("Eye")->setPosition({0, 0.1f, 0});
       }},
      {"lamp dimmed", [](Scene& s) { s.light->intensity = 0.5f; }},
      {"caption changed", [](Scene& s) { s.caption->setText("Go!"); }},
      {"label recoloured", [](Scene& s) { s.score->color = Color::red(); }},
      {"button disabled", [](Scene& s) { s.button->getComponent<Button>()->interactable = false; }},
      {"button's group fading", [](Scene& s) { s.group->alpha = 0.99f; }},
      {"button moved", [](Scene& s) { s.button->getComponent<UiPlacement>()->at(0.4f, 0.5f, 200, 80); }},
  };
  for (const Change& c : changes) {
    // Each change gets its own scene, so none can mask or undo another, and a failure names the
    // one that went unseen.
    Scene s;
    const uint64_t before = s.digest();
    c.apply(s);
    EXPECT_NE(s.digest(), before) << c.what;
  }
}

// A fading HUD is drawn on every frame of its fade, and the gate rests once it has settled.
TEST(FrameDigest, EveryFrameOfAFadeIsDrawnAndTheFrameAfterItIsNot) {
  Scene s;
  s.button->setActive(false);
  RedrawGate gate;
  // Runs the frame before taking its digest, and asks the gate exactly once: shouldDraw remembers
  // what it let through, so a second call for the same frame would answer false.
  auto frame = [&] {
    s.engine.runFrame(Engine::kHeadlessFrame);
    return gate.shouldDraw(s.digest());
  };
  // The first frame is drawn whatever it shows, as the gate is empty; the next must be skipped, or
  // the draws counted below might not come from the fade.
  frame();
  ASSERT_FALSE(frame()) << "a still frame";
  s.group->fadeIn(0.3f);
  int drawn = 0;
  // fading() is read before the frame runs, so the frame that ends the fade is counted and must be
  // drawn too. The cap of 100 ends the loop if the fade never does.
  while (s.group->fading() && drawn < 100) {
    EXPECT_TRUE(frame()) << "frame " << drawn << " of the fade, at " << s.group->alpha;
    ++drawn;
  }
  // 18 frames for 0.3 s means a sixtieth of a second each.
  EXPECT_NEAR(drawn, 18, 2) << "0.3 s of frames";
  // The last frame of the loop put the settled alpha on screen, so nothing is left to draw.
  EXPECT_FALSE(frame());
  EXPECT_FALSE(frame());
}

}  // namespace
}  // namespace pm::test
