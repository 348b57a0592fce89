// The window's UI layout and hit-testing, without a display.
#include "platform/ui/ui_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "platform/ui/ad_overlay.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_placement.h"
#include "platform/ui/ui_style.h"

namespace pm::test {
namespace {

// A widget that lays out one dot, as the minimap does its whole map.
class DotWidget : public UiWidget {
  PM_COMPONENT(DotWidget)
 public:
  // Names its own object in the item so that a test can find it by object. It leaves alpha alone,
  // which lets the opacity test show that the layout applies the groups' fading to a widget's
  // items.
  void layout(const UiView&, std::vector<UiItem>& out) const override {
    UiItem dot;
    dot.kind = UiItem::Kind::Compass;
    dot.object = object();
    dot.rect = {10, 10, 40, 40};
    out.push_back(dot);
  }
};
PM_DEFINE_COMPONENT(DotWidget, ::pm::UiWidget, [](auto&) {})

class UiLayoutTest : public ::testing::Test {
 protected:
  // Builds a button the way the layout expects it: image and button on one object, caption on a
  // child. The listener holds clicks by reference, so the counter must outlive any click.
  GameObject& button(ObjRef canvas, const char* name, const char* caption, int& clicks) {
    GameObject& g = engine.createObject(name, canvas);
    g.addComponent<Image>();
    g.addComponent<Button>().addListener([&clicks] { ++clicks; });
    engine.createObject("Text", g.ref()).addComponent<Text>().setText(caption);
    return g;
  }
  // Returns the first item made for the object, or null if it was not laid out. One object can
  // have several items (a modal panel gives a shade and a panel). The pointer goes into the vector
  // and dies when the vector is reassigned.
  const UiItem* item(const std::vector<UiItem>& items, const GameObject& g) {
    for (const UiItem& it : items) {
      if (it.object.get() == &g) return &it;
    }
    return nullptr;
  }
  static float cx(const UiItem& it) { return it.rect.x + it.rect.w / 2; }
  static float cy(const UiItem& it) { return it.rect.y + it.rect.h / 2; }

  Engine engine;
};

TEST_F(UiLayoutTest, EachCanvasStacksItsButtonsInAColumnOfItsOwn) {
  int a = 0, b = 0, c = 0;
  GameObject& menu = engine.createObject("Menu");
  GameObject& other = engine.createObject("Other");
  GameObject& play = button(menu.ref(), "Play", "Play", a);
  GameObject& quit = button(menu.ref(), "Quit", "Quit", b);
  GameObject& next = button(other.ref(), "Next", "Next", c);
  auto items = layoutUi(engine, 800, 600);
  const UiItem *p = item(items, play), *q = item(items, quit), *n = item(items, next);
  // Stops here if an item is absent, because the checks below dereference all three pointers.
  ASSERT_TRUE(p && q && n);
  EXPECT_EQ(p->kind, UiItem::Kind::Button);
  EXPECT_EQ(p->text, "Play") << "the caption comes from the child label";
  EXPECT_FLOAT_EQ(p->rect.x, q->rect.x);
  EXPECT_GE(q->rect.y, p->rect.y + p->rect.h) << "one below the other";
  EXPECT_GE(n->rect.x, p->rect.x + p->rect.w) << "another canvas, another column";
  for (const UiItem& it : items) EXPECT_NE(it.kind, UiItem::Kind::Label) << "captions are not free labels";
}

// Three buttons in three states: Play takes clicks, Locked is laid out but refuses them, Gone is
// inactive and gets no item. The counters at the end show that just the first was pressed.
TEST_F(UiLayoutTest, AClickReachesOnlyTheButtonUnderItThatTakesClicks) {
  int a = 0, b = 0, hidden = 0;
  GameObject& menu = engine.createObject("Menu");
  GameObject& play = button(menu.ref(), "Play", "Play", a);
  GameObject& locked = button(menu.ref(), "Locked", "Locked", b);
  locked.getComponent<Button>()->interactable = false;
  GameObject& gone = button(menu.ref(), "Gone", "Gone", hidden);
  gone.setActive(false);
  auto items = layoutUi(engine, 800, 600);
  EXPECT_EQ(item(items, gone), nullptr) << "an inactive button takes no room";
  const UiItem *p = item(items, play), *l = item(items, locked);
  ASSERT_TRUE(p && l);

  Ref<Button> hit = hitTest(items, cx(*p), cy(*p));
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->click());
  EXPECT_EQ(a, 1);
  EXPECT_FALSE(hitTest(items, cx(*l), cy(*l))) << "a button that is not interactable is not hit";
  // One unit past Play's right edge, level with its middle: a miss gives an empty reference.
  EXPECT_FALSE(hitTest(items, p->rect.x + p->rect.w + 1, cy(*p)));
  EXPECT_EQ(b, 0);
  EXPECT_EQ(hidden, 0);
}

TEST_F(UiLayoutTest, BackdropsFillTheScreenAndBarsShowTheirFill) {
  GameObject& panel = engine.createObject("Panel");
  panel.addComponent<Image>().color = Color::black();
  engine.createObject("Title", panel.ref()).addComponent<Text>().setText("Paused");
  GameObject& bar = engine.createObject("Health");
  // The fill amount is what makes this image a bar; the panel's image has neither a fill nor a
  // button and becomes a backdrop.
  bar.addComponent<Image>().setFillAmount(0.25f);
  auto items = layoutUi(engine, 640, 360);
  const UiItem *p = item(items, panel), *b = item(items, bar), *t = item(items, *panel.child(0).get());
  ASSERT_TRUE(p && b && t);
  EXPECT_EQ(p->kind, UiItem::Kind::Panel);
  EXPECT_GT(p->rect.w, 600);
  EXPECT_GT(p->rect.h, 320);
  EXPECT_LT(p->color.a, 1) << "the scene shows through a backdrop";
  EXPECT_EQ(b->kind, UiItem::Kind::Bar);
  EXPECT_FLOAT_EQ(b->fill, 0.25f);
  EXPECT_EQ(t->kind, UiItem::Kind::Label);
  EXPECT_EQ(t->text, "Paused");
  // Both pointers lie in the same vector, so their difference compares positions, and a later item
  // is drawn over an earlier one.
  EXPECT_LT(p - items.data(), t - items.data()) << "a label is drawn over its backdrop";
  EXPECT_FALSE(hitTest(items, 320, 180)) << "a backdrop is not a button";
}

// Neither canvas has a layer or a placement, so the dialogue covers the HUD just by being created
// later. Its own button comes after its backdrop and stays reachable.
TEST_F(UiLayoutTest, ADialogueOverTheHudTakesTheClicksOfButtonsUnderIt) {
  int hud = 0, ok = 0;
  GameObject& bar = engine.createObject("HUD");
  GameObject& pause = button(bar.ref(), "Pause", "Pause", hud);
  GameObject& dialogue = engine.createObject("Dialogue");
  dialogue.addComponent<Image>();
  GameObject& okButton = button(dialogue.ref(), "OK", "OK", ok);
  auto items = layoutUi(engine, 800, 600);
  const UiItem *p = item(items, pause), *o = item(items, okButton);
  ASSERT_TRUE(p && o);
  EXPECT_FALSE(hitTest(items, cx(*p), cy(*p))) << "covered by the dialogue's backdrop";
  Ref<Button> hit = hitTest(items, cx(*o), cy(*o));
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->gameObject(), &okButton);
  dialogue.setActive(false);
  // Assigning the new layout invalidates p and o, so p is looked up again before use.
  items = layoutUi(engine, 800, 600);
  p = item(items, pause);
  ASSERT_TRUE(p);
  EXPECT_TRUE(hitTest(items, cx(*p), cy(*p))) << "open again once the dialogue closes";
}

// The dialogue holds a plain label, a message and a button, in that order. The message must fit
// between the other two and take the free height there, with larger text than the plain label.
TEST_F(UiLayoutTest, AMessageStandsLargerInTheMiddleOfTheRoomAboveItsPanelsButtons) {
  int clicks = 0;
  GameObject& dialogue = engine.createObject("Dialogue");
  dialogue.addComponent<Image>();
  dialogue.addComponent<UiPlacement>().at(0.5f, 0.5f, 560, 280);
  GameObject& plain = engine.createObject("Plain", dialogue.ref());
  plain.addComponent<Text>().setText("plain");
  GameObject& message = engine.createObject("Message", dialogue.ref());
  message.addComponent<Text>().setText("watch an advertisement?");
  message.addComponent<UiStyle>().role = UiRole::Message;
  GameObject& yes = button(dialogue.ref(), "Yes", "Yes", clicks);
  // The window is laid out at 1280 by 720, where placed sizes apply unscaled, so the dialogue is
  // 560 by 280.
  auto items = layoutUi(engine, 1280, 720);
  const UiItem *d = item(items, dialogue), *p = item(items, plain), *m = item(items, message),
               *y = item(items, yes);
  ASSERT_TRUE(d && p && m && y);
  EXPECT_GT(m->textSize, p->textSize);
  EXPECT_GE(m->rect.y, p->rect.y + p->rect.h) << "below what is stacked before it";
  EXPECT_LE(m->rect.y + m->rect.h, y->rect.y) << "clear of the buttons";
  EXPECT_GT(m->rect.h, 2 * m->textSize) << "it takes the room left, not one line's height";
}

TEST_F(UiLayoutTest, PlacedElementsScaleWithTheWindowAndFrameWhatIsInThem) {
  int ok = 0, fire = 0;
  GameObject& hud = engine.createObject("HUD");
  GameObject& gun = button(hud.ref(), "Gun", "Fire", fire);
  // Anchor 1, 1 pins the button's bottom right corner to the window's, and the negative offsets
  // pull it back in. At 1280 by 720 its right edge is at 1264; at 2560 by 1440 it is at 2528,
  // since the 16 doubles to 32.
  gun.addComponent<UiPlacement>().at(1, 1, 150, 150, -16, -16);  // bottom right
  GameObject& dialogue = engine.createObject("Dialogue");
  dialogue.addComponent<Image>();
  dialogue.addComponent<UiPlacement>().at(0.5f, 0.5f, 520, 400);
  engine.createObject("Title", dialogue.ref()).addComponent<Text>().setText("Paused");
  GameObject& okButton = button(dialogue.ref(), "OK", "OK", ok);

  // A window of twice the reference size doubles every placed size and offset.
  for (auto [w, h, s] : {std::tuple{1280, 720, 1.0f}, std::tuple{2560, 1440, 2.0f}}) {
    // Laid out afresh for each window size from the same objects: the scale comes from the size
    // passed in and nothing has to be set on the elements.
    auto items = layoutUi(engine, w, h);
    const UiItem *g = item(items, gun), *d = item(items, dialogue), *o = item(items, okButton),
                 *t = item(items, *dialogue.child(0).get());
    ASSERT_TRUE(g && d && o && t);
    EXPECT_FLOAT_EQ(g->rect.x + g->rect.w, static_cast<float>(w) - 16 * s);
    EXPECT_FLOAT_EQ(g->rect.y + g->rect.h, static_cast<float>(h) - 16 * s);
    EXPECT_FLOAT_EQ(g->rect.w, 150 * s);
    EXPECT_FLOAT_EQ(cx(*d), static_cast<float>(w) / 2);
    EXPECT_FLOAT_EQ(d->rect.w, 520 * s);
    // What the dialogue holds stacks inside it, title first, centred.
    for (const UiItem* inside : {o, t}) {
      EXPECT_GE(inside->rect.y, d->rect.y);
      EXPECT_LE(inside->rect.y + inside->rect.h, d->rect.y + d->rect.h);
      EXPECT_FLOAT_EQ(cx(*inside), cx(*d));
    }
    // The title was created before the button, so it stacks above it; child(0) relies on that same
    // order.
    EXPECT_GT(o->rect.y, t->rect.y);
    // The hit test must work in scaled coordinates too, so it is tried at the button's laid out
    // centre in both windows.
    ASSERT_TRUE(hitTest(items, cx(*o), cy(*o)));
    EXPECT_EQ(&hitTest(items, cx(*o), cy(*o))->gameObject(), &okButton);
  }
}

// The button under the advertisement is still laid out throughout; what changes is whether a click
// gets through to it.
TEST_F(UiLayoutTest, AShowingAdvertisementCoversTheScreenAndCountsDown) {
  int clicks = 0;
  GameObject& menu = engine.createObject("Menu");
  GameObject& play = button(menu.ref(), "Play", "Play", clicks);
  engine.extension<AdOverlay>().show("Rewarded video", 2.5);
  auto items = layoutUi(engine, 800, 600);
  const UiItem* p = item(items, play);
  ASSERT_TRUE(p);
  EXPECT_FALSE(hitTest(items, cx(*p), cy(*p))) << "the advertisement takes the clicks";
  bool countdown = false;
  // The countdown rounds up: with 2.5 s left the label reads "3", not "2".
  for (const UiItem& it : items) countdown = countdown || (it.kind == UiItem::Kind::Label && it.text == "3");
  EXPECT_TRUE(countdown) << "2.5 s left shows as 3";
  // 160 frames of 1/60 s make about 2.67 s, just past the 2.5 s the advertisement was given.
  for (int i = 0; i < 160; ++i) engine.runFrame(1.0 / 60);  // the ad runs on the real clock
  items = layoutUi(engine, 800, 600);
  p = item(items, play);
  ASSERT_TRUE(p);
  EXPECT_TRUE(hitTest(items, cx(*p), cy(*p))) << "over once its time has passed";
}

// Banners and native cards sit beside the game: drawn, but the buttons under them still click.
TEST_F(UiLayoutTest, BannersAndNativeCardsShowWithoutTakingTheGamesClicks) {
  int clicks = 0;
  GameObject& hud = engine.createObject("Hud");
  GameObject& gas = button(hud.ref(), "Gas", "Gas", clicks);
  gas.addComponent<UiPlacement>().at(0.5f, 1, 200, 60);  // on the bottom edge, under the banner
  // Finds an advertisement's label by its exact text, as the test has no object of its own to look
  // it up by. Null means it is not on the screen, and the pointer is good until the items are
  // replaced.
  auto shown = [&](const std::vector<UiItem>& items, const std::string& text) -> const UiItem* {
    for (const UiItem& it : items) {
      if (it.kind == UiItem::Kind::Label && it.text == text) return &it;
    }
    return nullptr;
  };
  AdOverlay& ads = engine.extension<AdOverlay>();
  ads.showBanner(AdOverlay::BannerPlace::Bottom, "Banner ad");
  ads.showCard("Native ad", 3);
  auto items = layoutUi(engine, 1280, 720);
  const UiItem* banner = shown(items, "Banner ad");
  ASSERT_TRUE(banner);
  // 85 percent of 720 is 612, so the label must start in the lowest 108 units; the top check below
  // allows the first 72.
  EXPECT_GT(banner->rect.y, 720 * 0.85f) << "along the bottom edge";
  ASSERT_TRUE(shown(items, "Native ad"));
  const UiItem* g = item(items, gas);
  ASSERT_TRUE(g);
  // The button reaches the bottom edge where the banner is, and its centre must still be hit,
  // unlike under a full-screen advertisement.
  EXPECT_TRUE(hitTest(items, cx(*g), cy(*g)));

  ads.showBanner(AdOverlay::BannerPlace::Top, "Banner ad");
  items = layoutUi(engine, 1280, 720);
  ASSERT_TRUE(shown(items, "Banner ad"));
  EXPECT_LT(shown(items, "Banner ad")->rect.y, 720 * 0.1f) << "moved to the top edge";

  // 190 frames make about 3.17 s, enough for the 3 s card to run out by itself. The banner is
  // taken down by an explicit None.
  for (int i = 0; i < 190; ++i) engine.runFrame(1.0 / 60);  // the card's 3 s on the real clock
  ads.showBanner(AdOverlay::BannerPlace::None, {});
  items = layoutUi(engine, 1280, 720);
  EXPECT_FALSE(shown(items, "Native ad"));
  EXPECT_FALSE(shown(items, "Banner ad"));
}

// A top banner takes the strip it sits in: what is pinned to the top edge under it moves down by
// its height, together, and still clicks where it is drawn; the corners beside it stay.
TEST_F(UiLayoutTest, ATopBannerPushesWhatIsPinnedUnderItDown) {
  int clicks = 0;
  GameObject& hud = engine.createObject("Hud");
  GameObject& timer = engine.createObject("Timer", hud.ref());
  timer.addComponent<Text>().setText("1:59");
  // Timer and counter are both centred on the top edge, with offsets 20 and 80, so they lie below
  // the banner's strip. The pause button is pinned to the right corner, out of its way.
  timer.addComponent<UiPlacement>().at(0.5f, 0, 240, 48, 0, 20);
  GameObject& counter = engine.createObject("Counter", hud.ref());
  counter.addComponent<Text>().setText("0/2");
  counter.addComponent<UiPlacement>().at(0.5f, 0, 420, 36, 0, 80);
  GameObject& pause = button(hud.ref(), "Pause", "||", clicks);
  pause.addComponent<UiPlacement>().at(1, 0, 64, 64, -16, 16);
  AdOverlay& ads = engine.extension<AdOverlay>();
  for (auto [w, h] : {std::pair{1280, 720}, {640, 360}, {720, 1600}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // The smaller of the two ratios, so that placed elements fit both ways: 640 by 360 gives 0.5,
    // and 720 by 1600 gives min(0.5625, 2.22) = 0.5625.
    const float scale = std::min(w / 1280.0f, h / 720.0f);
    // The baseline also has a banner, but at the bottom, so the two layouts differ only in the
    // edge it sits on.
    ads.showBanner(AdOverlay::BannerPlace::Bottom, "Banner ad");
    auto before = layoutUi(engine, w, h);
    ads.showBanner(AdOverlay::BannerPlace::Top, "Banner ad");
    auto items = layoutUi(engine, w, h);
    const UiItem* strip = nullptr;
    // Picks out the banner's background: the bar in the overlay layer. Its measured height is the
    // push expected of each element below.
    for (const UiItem& it : items)
      if (it.layer == UiLayer::Overlay && it.kind == UiItem::Kind::Bar) strip = &it;
    ASSERT_TRUE(strip);
    for (GameObject* g : {&timer, &counter}) {
      const UiItem *was = item(before, *g), *now = item(items, *g);
      ASSERT_TRUE(was && now);
      EXPECT_FLOAT_EQ(now->rect.y, was->rect.y + strip->rect.h)
          << g->name() << " moved by the banner's height";
      EXPECT_GE(now->rect.y, strip->rect.y + strip->rect.h) << g->name() << " clear of the banner";
    }
    // The timer's own offset of 20 plus a push of 50, both scaled: 70 at 1280 by 720, 35 at 640 by
    // 360 and 39.375 at 720 by 1600.
    EXPECT_FLOAT_EQ(item(items, timer)->rect.y, (20 + 50) * scale);
    const UiItem* p = item(items, pause);
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->rect.y, item(before, pause)->rect.y) << "beside the banner: stays";
  }
}

// Layers stack whatever the creation order: the facade's canvas, made first and kept across
// screens, still draws over the screen, the HUD and the panels made after it; the advertisement
// comes last. Within a layer, creation order.
TEST_F(UiLayoutTest, LayersStackOverCreationOrder) {
  int n = 0;
  GameObject& facade = engine.createObject("Facade");
  facade.addComponent<UiCanvas>().layer = UiLayer::Facade;
  GameObject& loading = engine.createObject("Loading", facade.ref());
  loading.addComponent<Image>();
  GameObject& screen = engine.createObject("Screen");
  GameObject& first = button(screen.ref(), "First", "1", n);
  GameObject& second = button(screen.ref(), "Second", "2", n);
  GameObject& hud = engine.createObject("Hud");
  hud.addComponent<UiCanvas>().layer = UiLayer::Hud;
  GameObject& pause = button(hud.ref(), "Pause", "||", n);
  // A child of the screen with a canvas of its own: its layer, not its parent's, decides where it
  // stacks, which puts it above the HUD.
  GameObject& panel = engine.createObject("Panel", screen.ref());  // a panel of the screen, over the HUD
  panel.addComponent<UiCanvas>().layer = UiLayer::Panels;
  panel.addComponent<Image>();
  GameObject& ok = button(panel.ref(), "OK", "OK", n);
  engine.extension<AdOverlay>().show("Video", 2);

  auto items = layoutUi(engine, 1280, 720);
  // Gives the position of the object's first item, which is its place in the drawing order. A
  // missing object is recorded as a failure and returns -1, so the test goes on and later
  // comparisons may fail as well.
  auto index = [&](const GameObject& g) {
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].object.get() == &g) return static_cast<long>(i);
    }
    ADD_FAILURE() << g.name() << " is not laid out";
    return -1L;
  };
  // Layers must never step down from one item to the next, so the enum's numeric order has to be
  // the stacking order. A new layer value must be put in its right place there.
  for (size_t i = 1; i < items.size(); ++i) {
    EXPECT_LE(static_cast<int>(items[i - 1].layer), static_cast<int>(items[i].layer)) << "item " << i;
  }
  // First and Second share a layer, as do Panel and OK, so those pairs test creation order. The
  // other pairs cross layers, and Loading comes last although it was made before the rest.
  EXPECT_LT(index(first), index(second));
  EXPECT_LT(index(second), index(pause));
  EXPECT_LT(index(pause), index(panel));
  EXPECT_LT(index(panel), index(ok));
  EXPECT_LT(index(ok), index(loading));
  EXPECT_EQ(items[static_cast<size_t>(index(loading))].layer, UiLayer::Facade);
  EXPECT_EQ(items.back().layer, UiLayer::Overlay) << "the advertisement is on top of all";
}

// The layout reaches its objects through the engine's lists by class: a city's objects in
// between (other components, or none) change nothing, and creation order still stacks a panel's
// rows. The same dialogue is built bare and among clutter; both must lay out alike, in order.
TEST_F(UiLayoutTest, ObjectsOutsideTheUiLeaveItsLayoutAsItIs) {
  // Builds the same dialogue in whichever engine it is given. The clutter goes before, between and
  // after the parts, so a layout that depended on neighbouring objects or on positions among
  // siblings would differ.
  auto dialogue = [](Engine& e, bool clutter) {
    // Adds a block holding just a style, with a bare child under it. An empty parent reference
    // puts the block at the root. Without clutter it does nothing, so both runs go through the
    // same steps.
    auto scenery = [&](ObjRef under) {
      if (!clutter) return;
      GameObject& g = e.createObject("Block", under);
      g.addComponent<UiStyle>();  // a style alone lays nothing out
      e.createObject("Window", g.ref());
    };
    scenery({});
    GameObject& canvas = e.createObject("Dialog");
    // The second argument makes the panel modal, which is why the expected list starts with a
    // shade before the panel itself.
    canvas.addComponent<UiCanvas>().in(UiLayer::Panels, true);
    canvas.addComponent<Image>();
    scenery(canvas.ref());
    e.createObject("Title", canvas.ref()).addComponent<Text>().setText("Paused");
    scenery(canvas.ref());
    e.createObject("Fuel", canvas.ref()).addComponent<Image>().setFillAmount(0.5f);
    GameObject& resume = e.createObject("Resume", canvas.ref());
    resume.addComponent<Button>();
    resume.addComponent<Image>();
    e.createObject("Caption", resume.ref()).addComponent<Text>().setText("Resume");
    e.createObject("Note", canvas.ref()).addComponent<Text>().setText("Tap to go on");
    scenery({});
    return layoutUi(e, 1280, 720);
  };
  // A second engine keeps the cluttered copy apart from the bare one. It must stay alive through
  // the checks, because the items refer to its objects by handle and names() follows them.
  Engine city;
  const std::vector<UiItem> bare = dialogue(engine, false), among = dialogue(city, true);
  auto names = [](const std::vector<UiItem>& items) {
    std::vector<std::string> out;
    for (const UiItem& it : items) out.push_back(std::string(uiKindName(it.kind)) + " " + it.object->name());
    return out;
  };
  // Caption is absent on purpose: its text goes into the Resume button's item. Blocks and windows
  // must not show up either.
  const std::vector<std::string> expected = {"shade Dialog", "panel Dialog",  "label Title",
                                             "bar Fuel",     "button Resume", "label Note"};
  EXPECT_EQ(names(bare), expected);
  // Must stop the test on a mismatch: the loop below indexes both lists by the length of the
  // first.
  ASSERT_EQ(names(among), expected);
  for (size_t i = 0; i < bare.size(); ++i) {
    const UiRect &a = bare[i].rect, &b = among[i].rect;
    // Compares the floats exactly. Both layouts should do the same arithmetic on the same input,
    // so even a rounding difference means that the clutter had an influence.
    EXPECT_EQ(std::tie(a.x, a.y, a.w, a.h), std::tie(b.x, b.y, b.w, b.h)) << expected[i];
    EXPECT_EQ(bare[i].text, among[i].text) << expected[i];
  }
  // By the expected order, 2 is the title, 3 the fuel bar and 5 the note. The button at 4 is left
  // out of this check.
  EXPECT_LT(bare[2].rect.y, bare[3].rect.y) << "the title stacks above the bar, as made";
  EXPECT_LT(bare[3].rect.y, bare[5].rect.y);
}

// A modal panel takes every click on the screen while it shows; only what lies over it (its own
// buttons, a modal of a higher layer) can be pressed. Rows: which modals show, where the click
// lands, which button it reaches.
TEST_F(UiLayoutTest, ModalPanelsTakeEveryClickBeneathThem) {
  int n = 0;
  auto at = [](GameObject& g, float ax, float ay, float w, float h) {
    g.addComponent<UiPlacement>().at(ax, ay, w, h);
  };
  // Makes a modal dialog of 500 by 300 in the middle of the screen. At 1280 by 720 it covers x 390
  // to 890 and y 210 to 510.
  auto modal = [&](const char* name, ObjRef parent, UiLayer layer) -> GameObject& {
    GameObject& d = engine.createObject(name, parent, false);
    d.addComponent<Image>();
    d.addComponent<UiCanvas>().in(layer, true);
    at(d, 0.5f, 0.5f, 500, 300);
    return d;
  };
  // The facade's reward dialog is made first, as it is in the game.
  GameObject& facade = engine.createObject("Facade");
  facade.addComponent<UiCanvas>().layer = UiLayer::Facade;
  GameObject& reward = modal("Reward", facade.ref(), UiLayer::Facade);
  at(button(reward.ref(), "Yes", "Yes", n), 0.5f, 0.5f, 200, 60);
  GameObject& screen = engine.createObject("Screen");
  at(button(screen.ref(), "Play", "Play", n), 0, 0, 200, 60);
  at(button(screen.ref(), "Clear", "Clear", n), 0.5f, 0.5f, 200, 60);  // right under both dialogs' buttons
  GameObject& hud = engine.createObject("Hud");
  hud.addComponent<UiCanvas>().layer = UiLayer::Hud;
  at(button(hud.ref(), "Pause", "||", n), 1, 0, 100, 60);
  GameObject& dialog = modal("Dialog", screen.ref(), UiLayer::Panels);
  at(button(dialog.ref(), "OK", "OK", n), 0.5f, 0.5f, 200, 60);

  struct Row {
    bool dialog, reward;
    float x, y;
    // Name of the button a click should reach, compared with the name of the object that was hit.
    const char* hit;  // null: nothing
  };
  // The centre, 640, 360, lies on Clear, OK and Yes at once, so the answer there depends on which
  // dialogs show. With both up it is Yes, since the facade's layer is above the panels' although
  // its dialog was made first. The point 420, 300 is inside the dialog but left of its button,
  // which starts at x 540.
  const Row rows[] = {
      {false, false, 100, 30, "Play"},   {false, false, 640, 360, "Clear"}, {false, false, 1230, 30, "Pause"},
      {false, false, 640, 600, nullptr}, {true, false, 100, 30, nullptr},   {true, false, 1230, 30, nullptr},
      {true, false, 640, 360, "OK"},     {true, false, 420, 300, nullptr},  // on the dialog beside its button
      {false, true, 100, 30, nullptr},   {false, true, 640, 360, "Yes"},    {false, true, 1230, 30, nullptr},
      {true, true, 640, 360, "Yes"},     {true, true, 100, 30, nullptr},
  };
  for (const Row& r : rows) {
    // Each row sets both dialogs, so no row depends on the one before it.
    dialog.setActive(r.dialog);
    reward.setActive(r.reward);
    // The layout is a temporary that is gone after this statement. The result is a handle to the
    // button itself, not a pointer into the items, so it can still be used below.
    Ref<Button> hit = hitTest(layoutUi(engine, 1280, 720), r.x, r.y);
    std::string seen = hit ? hit->gameObject().name() : "nothing";
    EXPECT_EQ(seen, r.hit ? r.hit : "nothing")
        << "dialog " << r.dialog << ", reward " << r.reward << ", at " << r.x << ", " << r.y;
  }
}

// Pause and Map are under the outer group alone, Fire is under both, and Score is under neither,
// so each row shows how far a group's opacity reaches.
TEST_F(UiLayoutTest, NestedGroupsMultiplyTheirOpacityIntoEverythingUnderThem) {
  int n = 0;
  GameObject& hud = engine.createObject("Hud");
  hud.addComponent<UiCanvas>().layer = UiLayer::Hud;
  CanvasGroup& outer = hud.addComponent<CanvasGroup>();
  GameObject& pause = button(hud.ref(), "Pause", "||", n);
  GameObject& inner = engine.createObject("Weapons", hud.ref());
  CanvasGroup& weapons = inner.addComponent<CanvasGroup>();
  GameObject& fire = button(inner.ref(), "Fire", "Fire", n);
  GameObject& map = engine.createObject("Map", hud.ref());
  map.addComponent<DotWidget>();
  GameObject& score = engine.createObject("Score");  // in no group
  score.addComponent<Text>().setText("3");
  struct Row {
    float outer, inner;
    bool enabled;  // the inner group's component
    float pause, fire;
  };
  // An item's opacity is the product of the enabled groups above it: 0.5 and 0.5 give Fire 0.25,
  // while Pause keeps 0.5. Out of range values are clamped before multiplying, so 2 and -1 give 1
  // and 0. A NaN counts as 1, leaving Fire at the inner group's 0.5.
  const Row rows[] = {{1, 1, true, 1, 1},
                      {0.5f, 1, true, 0.5f, 0.5f},
                      {0.5f, 0.5f, true, 0.5f, 0.25f},
                      {1, 0.2f, true, 1, 0.2f},
                      {0.5f, 0.5f, false, 0.5f, 0.5f},  // a switched-off group counts for nothing
                      {2, -1, true, 1, 0},              // out of range: clamped
                      {std::nanf(""), 0.5f, true, 1, 0.5f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.outer << " x " << r.inner << (r.enabled ? "" : " (off)"));
    outer.alpha = r.outer;
    weapons.alpha = r.inner;
    weapons.setEnabled(r.enabled);
    const auto items = layoutUi(engine, 1280, 720);
    const UiItem *p = item(items, pause), *f = item(items, fire), *m = item(items, map),
                 *s = item(items, score);
    // Fire's item is left out of this check because it is rightly null when its opacity comes to
    // 0.
    ASSERT_TRUE(p && m && s);
    EXPECT_FLOAT_EQ(p->alpha, r.pause);
    EXPECT_FLOAT_EQ(m->alpha, r.pause) << "a widget's items too";
    EXPECT_FLOAT_EQ(s->alpha, 1);
    if (r.fire > 0) {
      ASSERT_TRUE(f);
      EXPECT_FLOAT_EQ(f->alpha, r.fire);
    } else {
      EXPECT_EQ(f, nullptr) << "faded out: not laid out at all";
    }
  }
}

TEST_F(UiLayoutTest, TapsGoThroughAGroupThatIsFadedOutOrTakesNoTaps) {
  int hudClicks = 0, dialogClicks = 0;
  auto at = [](GameObject& g, float ax, float ay, float w, float h) {
    g.addComponent<UiPlacement>().at(ax, ay, w, h);
  };
  GameObject& hud = engine.createObject("Hud");
  // Same place and size as the dialogue's OK, so a tap in the middle goes to one or the other
  // depending on the group alone.
  at(button(hud.ref(), "Pause", "||", hudClicks), 0.5f, 0.5f, 200, 60);
  // A dialogue over it, its backdrop and its button right over the HUD's.
  GameObject& dialog = engine.createObject("Dialog");
  dialog.addComponent<Image>();
  at(dialog, 0.5f, 0.5f, 500, 300);
  at(button(dialog.ref(), "OK", "OK", dialogClicks), 0.5f, 0.5f, 200, 60);
  // Sits on the dialogue's root, so it governs the backdrop and the button together.
  CanvasGroup& group = dialog.addComponent<CanvasGroup>();
  struct Row {
    float alpha;
    bool interactable;
    const char* centre;  // what a tap in the middle reaches
    bool drawn;
  };
  // Being drawn and taking taps are separate: a group that takes no taps is still drawn but lets
  // them through to Pause, at any opacity. Opacity alone stops taps only at 0; at 0.01 OK is still
  // pressed. At 0 the group is not laid out, even though it is marked interactable.
  const Row rows[] = {
      {1, true, "OK", true},        {0.5f, true, "OK", true},  // half faded in: the player's to press
      {0.5f, false, "Pause", true}, {1, false, "Pause", true},
      {0.01f, true, "OK", true},    {0, true, "Pause", false}};
  // Each row sets both fields. The last check uses 460, 300, which is on the backdrop (x 390 to
  // 890) but left of the button (from 540), so it tests the backdrop by itself.
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.alpha << (r.interactable ? "" : " taking no taps"));
    group.alpha = r.alpha;
    group.interactable = r.interactable;
    const auto items = layoutUi(engine, 1280, 720);
    Ref<Button> hit = hitTest(items, 640, 360);
    EXPECT_EQ(hit ? hit->gameObject().name() : "nothing", r.centre);
    EXPECT_EQ(item(items, dialog) != nullptr, r.drawn);
    // Beside the button, on the backdrop: it stops the tap only while it takes taps.
    EXPECT_EQ(topAt(items, 460, 300) != nullptr, r.drawn && r.interactable);
  }
}

}  // namespace
}  // namespace pm::test
