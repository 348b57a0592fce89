// How the layout arranges a panel's contents and what it takes from an element's style: buttons in
// a row along a panel's bottom under its centred text, pictures at their own proportions,
// captions that fit, elements drawn only while their style says so.
#include <gtest/gtest.h>

#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_placement.h"
#include "platform/ui/ui_style.h"

namespace pm::test {
namespace {

// Holds an engine and its latest layout together, for tests that lay out more than once. layout()
// must be called after a change to the scene, since items is a snapshot; a pointer from item() is
// stale after the next layout().
struct Screen {
  GameObject& button(ObjRef parent, const char* name, const char* caption) {
    GameObject& g = engine.createObject(name, parent);
    g.addComponent<Image>();
    g.addComponent<Button>();
    engine.createObject("Text", g.ref()).addComponent<Text>().setText(caption);
    return g;
  }
  // The element's own item, not the shade a modal one lays under itself.
  const UiItem* item(const GameObject& g) const {
    for (const UiItem& it : items) {
      if (it.object.get() == &g && it.kind != UiItem::Kind::Shade) return &it;
    }
    return nullptr;
  }
  // The default window is the size at which placed sizes are used unscaled.
  void layout(int w = 1280, int h = 720) { items = layoutUi(engine, w, h); }
  Engine engine;
  std::vector<UiItem> items;
};

TEST(UiPanels, ADialogCentresItsTextAndPutsItsButtonsInARowAlongTheBottom) {
  Screen s;
  GameObject& dialog = s.engine.createObject("Dialog");
  dialog.addComponent<Image>().color = Color::black();
  // The panel spans y 240 to 480, so the check for the bottom means that a button's lower edge
  // lies past 240 + 0.8 * 240 = 432.
  dialog.addComponent<UiPlacement>().at(0.5f, 0.5f, 600, 240);
  dialog.addComponent<UiCanvas>().in(UiLayer::Panels, true);
  GameObject& text = s.engine.createObject("Text", dialog.ref());
  text.addComponent<Text>().setText("确定要退出游戏吗?");
  GameObject* buttons[] = {&s.button(dialog.ref(), "Yes", "退出"), &s.button(dialog.ref(), "Maybe", "稍后"),
                           &s.button(dialog.ref(), "No", "取消")};
  s.layout();
  const UiItem *panel = s.item(dialog), *label = s.item(text);
  ASSERT_TRUE(panel && label);
  EXPECT_TRUE(label->centred);
  EXPECT_NEAR(label->rect.x + label->rect.w / 2, panel->rect.x + panel->rect.w / 2, 0.5f);
  // The bounds start swapped, at the panel's opposite edges, so that the buttons pull them in and
  // they end as the row's outer edges.
  float left = panel->rect.x + panel->rect.w, right = panel->rect.x;
  for (GameObject* b : buttons) {
    const UiItem* it = s.item(*b);
    ASSERT_TRUE(it);
    EXPECT_FLOAT_EQ(it->rect.y, s.item(*buttons[0])->rect.y) << b->name() << ": one row";
    EXPECT_GE(it->rect.y, label->rect.y + label->rect.h) << "under the text";
    EXPECT_LE(it->rect.y + it->rect.h, panel->rect.y + panel->rect.h);
    EXPECT_GT(it->rect.y + it->rect.h, panel->rect.y + panel->rect.h * 0.8f) << "at the bottom";
    left = std::min(left, it->rect.x), right = std::max(right, it->rect.x + it->rect.w);
  }
  EXPECT_NEAR(left - panel->rect.x, panel->rect.x + panel->rect.w - right, 0.5f) << "the row is centred";
  EXPECT_LT(s.item(*buttons[0])->rect.x, s.item(*buttons[1])->rect.x) << "in creation order";
}

TEST(UiPanels, APictureKeepsItsProportions) {
  struct Case {
    int w, h;  // the picture
  };
  // Square, wide and tall pictures, with ratios 1, 4 and 0.5. At a height of 60 the widest is 240
  // across, which fits the column of 420.
  for (Case c : {Case{512, 512}, Case{1024, 256}, Case{200, 400}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen s;
    GameObject& menu = s.engine.createObject("Menu");
    menu.addComponent<UiPlacement>().at(0.5f, 0.5f, 420, 700);  // a column, as the main menu's
    GameObject& promo = s.engine.createObject("Promotion_Button", menu.ref());
    promo.addComponent<Image>().sprite =
        Sprite::create(Texture::solid("icon", c.w, c.h, Color::white()),
                       {0, 0, static_cast<float>(c.w), static_cast<float>(c.h)});
    promo.addComponent<Button>();
    s.layout();
    const UiItem* it = s.item(promo);
    ASSERT_TRUE(it && it->sprite);
    EXPECT_NEAR(it->rect.w / it->rect.h, static_cast<float>(c.w) / static_cast<float>(c.h), 1e-3);
    EXPECT_GE(it->rect.h, 60) << "big enough to read";
  }
}

TEST(UiPanels, ACaptionTooLongForItsButtonIsSetSmaller) {
  Screen s;
  GameObject& b = s.button({}, "Long", "看视频解锁下一关并获得奖励");
  b.addComponent<UiPlacement>().at(0.5f, 0.5f, 160, 60);
  s.layout();
  const UiItem* it = s.item(b);
  ASSERT_TRUE(it);
  // The width is measured at the size the layout chose. The lower bound of 6 makes sure that the
  // caption was not made to fit by shrinking it away.
  EXPECT_LE(uiTextWidth(it->text, it->textSize), it->rect.w);
  EXPECT_GT(it->textSize, 6);
}

TEST(UiPanels, AStyleCanKeepAnElementOffTheScreenWithoutTouchingTheObject) {
  Screen s;
  bool shown = false;
  GameObject& left = s.button({}, "LeftMove", "左");
  // The function reads the local by reference, so a change to shown takes effect at the next
  // layout(), and the local must live as long as layouts are run.
  left.addComponent<UiStyle>().shown = [&shown] { return shown; };
  s.layout();
  EXPECT_FALSE(s.item(left));
  EXPECT_TRUE(left.activeSelf());
  // click() acts on the component and does not depend on the layout, so it succeeds while the
  // button has no item.
  EXPECT_TRUE(left.getComponent<Button>()->click()) << "a logic-level press still reaches it";
  shown = true;
  s.layout();
  ASSERT_TRUE(s.item(left));
  const UiRect& r = s.item(left)->rect;
  EXPECT_TRUE(hitTest(s.items, r.x + r.w / 2, r.y + r.h / 2));
}

TEST(UiPanels, AButtonShowsItsOwnGlyphElseThatOfItsShownChild) {
  Screen s;
  GameObject& scheme = s.button({}, "ControlScheme", "操控");
  // The inactive child is made first, so taking the first child with a glyph would give Tilt; the
  // layout must pass over it and give LeftRight.
  GameObject& tilt = s.engine.createObject("SteeringButton", scheme.ref(), false);
  tilt.addComponent<UiStyle>().icon = UiIcon::Tilt;
  GameObject& buttons = s.engine.createObject("MobileTiltButton", scheme.ref());
  buttons.addComponent<UiStyle>().icon = UiIcon::LeftRight;
  s.layout();
  EXPECT_EQ(s.item(scheme)->icon, UiIcon::LeftRight);
  // Swapping which child is active must swap the glyph, with no style changed.
  buttons.setActive(false);
  tilt.setActive(true);
  s.layout();
  EXPECT_EQ(s.item(scheme)->icon, UiIcon::Tilt);
  // The Tilt child is still active here, so the button has both a glyph of its own and one from a
  // child to choose from.
  scheme.addComponent<UiStyle>().icon = UiIcon::ControlScheme;
  s.layout();
  EXPECT_EQ(s.item(scheme)->icon, UiIcon::ControlScheme) << "its own glyph comes first";
}

}  // namespace
}  // namespace pm::test
