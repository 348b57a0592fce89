/*
 * Turns the active objects of a scene into a flat list of screen rectangles, and finds the button
 * under a point in such a list. One pass over the engine's objects places each one against the
 * nearest ancestor that already has a frame, so a parent has to be visited before its children for
 * them to land inside it. Map, compass and advertisement items are appended afterwards. List order
 * is the stacking order, which is why the hit test reads it from the back.
 */
#include "app/window/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/minimap/minimap.h"
#include "platform/shooter/enemy_ai.h"
#include "platform/ui/ad_overlay.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_placement.h"
#include "traffic/s_traffic_car_controller.h"

namespace pm {

namespace {
constexpr float kMargin = 16, kButtonW = 220, kButtonH = 36, kGap = 8, kBarW = 180, kBarH = 14, kLineH = 22;
constexpr float kRefW = 1280, kRefH = 720;

bool visible(const Component& c) { return c.enabled() && c.gameObject().activeInHierarchy(); }

template <class T>
T* visibleOn(const GameObject& g) {
  // A disabled component counts as absent, so place() treats the object as if it did not have one.
  auto r = g.getComponent<T>();
  return r && visible(*r) ? r.get() : nullptr;
}

// A button's caption: the first text below it.
std::string caption(const GameObject& g) {
  for (auto& t : g.getComponentsInChildren<Text>()) {
    if (t && visible(*t)) return t->text();
  }
  return {};
}

// A rectangle that the elements below an object are laid out in, with where the next one goes.
struct Frame {
  UiRect rect;
  // Top of the next stacked element, in pixels; stacked() moves it down.
  float nextY = 0;
  bool button = false;  // what lies on a button (a lock, a marker) covers the button
};

// Good for one run() only: the result is moved out at the end, and the frames and stacking
// positions are not reset.
class Layout {
 public:
  // The smaller ratio wins, so a 1280 x 720 design fits whole in either direction: 2560 x 1080
  // gives min(2, 1.5) = 1.5.
  Layout(const Engine& engine, int width, int height)
      : engine_(engine),
        w_(static_cast<float>(width)),
        h_(static_cast<float>(height)),
        scale_(std::min(w_ / kRefW, h_ / kRefH)) {}

  std::vector<UiItem> run() {
    for (ObjRef ref : engine_.allObjects()) {
      GameObject* g = ref.get();
      if (g && g->activeInHierarchy()) place(*g);
    }
    minimaps();
    banner();
    card();
    advertisement();
    return std::move(out_);
  }

 private:
  // The nearest object above `g` that frames its children; none: the screen.
  Frame* frameAbove(const GameObject& g) {
    // Starts at the parent, so an object does not find its own frame. The pointer returned stays
    // valid while place() adds further frames, because an unordered_map does not move its elements
    // on insertion.
    for (GameObject* p = g.parent().get(); p; p = p->parent().get()) {
      auto it = frames_.find(p);
      if (it != frames_.end()) return &it->second;
    }
    return nullptr;
  }

  // The anchor is a fraction of the parent, the pivot a fraction of the element itself, and the
  // offset is in reference units. At scale 1 on a 1280 wide parent, anchor 0.5, pivot 0.5, width
  // 200 and offset 0 give x = 640 - 100 = 540. A size of 0 or less takes the parent's.
  UiRect placed(const UiPlacement& p, const UiRect& parent) const {
    float pw = p.width > 0 ? p.width * scale_ : parent.w;
    float ph = p.height > 0 ? p.height * scale_ : parent.h;
    return {parent.x + p.anchorX * parent.w - p.pivotX * pw + p.x * scale_,
            parent.y + p.anchorY * parent.h - p.pivotY * ph + p.y * scale_, pw, ph};
  }

  // The next slot down the middle of a frame.
  UiRect stacked(Frame& f, float width, float height) {
    // An element wider than the frame is cut to its width. In a frame at x 100 and 400 wide, a 220
    // wide button starts at 100 + 90 = 190.
    width = std::min(width, f.rect.w);
    UiRect r{f.rect.x + (f.rect.w - width) / 2, f.nextY, width, height};
    f.nextY += height + kGap * scale_;
    return r;
  }

  void place(GameObject& g) {
    Button* b = visibleOn<Button>(g);
    Image* img = visibleOn<Image>(g);
    Text* txt = visibleOn<Text>(g);
    UiPlacement* at = visibleOn<UiPlacement>(g);
    Frame* above = frameAbove(g);
    const UiRect screen{0, 0, w_, h_};
    const UiRect& parentRect = above ? above->rect : screen;
    bool onButton = above && above->button;
    // An image with children is a backdrop that frames them, unless it is a button's own picture
    // or lies on a button.
    bool backdrop = img && !b && g.childCount() > 0 && !onButton;

    std::optional<UiRect> rect;
    if (at) {
      rect = placed(*at, parentRect);
    } else if (backdrop || (img && onButton)) {
      // An unplaced backdrop fills the frame above it, or the screen less its margins (1248 x 688
      // of 1280 x 720). An unplaced image on a button covers that button.
      rect = above ? parentRect : UiRect{kMargin, kMargin, w_ - 2 * kMargin, h_ - 2 * kMargin};
    }
    // Objects without a rectangle get no frame, so their children look further up. The button flag
    // is handed down, so deeper descendants still count as lying on the button.
    if (rect) frames_[&g] = {*rect, rect->y + kGap * scale_, onButton};

    if (b) {
      UiItem item = base(g, UiItem::Kind::Button);
      // In order of preference: its own rectangle, the next slot in the frame above, or its
      // canvas's column.
      item.rect = rect ? *rect : above ? stacked(*above, kButtonW * scale_, kButtonH * scale_) : column(g);
      item.color = img ? img->color : Color{0.3f, 0.3f, 0.35f, 1};
      item.sprite = img ? img->sprite : nullptr;
      item.text = caption(g);
      item.centred = true;
      // Half the button's height within limits: at scale 1 a 36 pixel button gets 18, while an 80
      // pixel one is held to 30 rather than 40.
      item.textSize = std::clamp(item.rect.h * 0.5f, 10.0f, 26.0f * scale_ + 4);
      item.button = g.getComponent<Button>();
      // Replaces the frame recorded above, so that children are laid over the button's final
      // rectangle and know they are on a button.
      frames_[&g] = {item.rect, item.rect.y, true};
      out_.push_back(std::move(item));
      // The button's own image and text are already in its item; going on would emit them a second
      // time.
      return;
    }
    if (img) {
      UiItem item = base(g, backdrop ? UiItem::Kind::Panel : UiItem::Kind::Bar);
      item.color = img->color;
      item.sprite = img->sprite;
      if (backdrop) {
        item.rect = *rect;
        // Lets the scene show through a little, so a panel over play stays readable.
        if (!at) item.color.a = std::min(item.color.a, 0.8f);
      } else {
        item.fill = img->fillAmount();
        // Only bars that this layout positions itself show their empty part; placed images and
        // those on buttons do not.
        item.track = !at && !onButton;
        item.rect = rect ? *rect : above ? stacked(*above, kBarW * scale_, kBarH * scale_) : rightEdge(kBarW, kBarH);
      }
      out_.push_back(std::move(item));
    }
    // Text on or below a button is left to caption().
    if (txt && !g.getComponentInParent<Button>()) {
      UiItem item = base(g, UiItem::Kind::Label);
      item.color = txt->color;
      item.text = txt->text();
      item.textSize = 20 * std::max(scale_, 0.6f);
      // Each newline adds a line: at 20 pixel text, two lines in a frame take 20 * 1.3 * 2 = 52
      // pixels.
      float lines = static_cast<float>(1 + std::count(item.text.begin(), item.text.end(), '\n'));
      if (rect && !img) {
        item.rect = *rect;
        item.centred = true;
      } else if (rect) {
        // With an image on the same object, the text sits at the image's top, inset by the gap,
        // instead of taking the whole rectangle.
        item.rect = {rect->x + kGap, rect->y + kGap, rect->w - 2 * kGap, item.textSize * 1.3f * lines};
        item.centred = true;
      } else if (above) {
        item.rect = stacked(*above, above->rect.w - 2 * kGap * scale_, item.textSize * 1.3f * lines);
        item.centred = true;
      } else {
        item.rect = rightEdge(2 * kBarW, kLineH * lines);
      }
      out_.push_back(std::move(item));
    }
  }

  UiItem base(GameObject& g, UiItem::Kind kind) {
    UiItem item;
    item.kind = kind;
    item.object = g.ref();
    return item;
  }

  // A canvas gets a column of its own; a full column continues in a fresh one.
  UiRect column(const GameObject& g) {
    uint64_t root = g.root().get()->creationSeq();
    auto it = columnOfRoot_.find(root);
    // In a 720 high window the limit is 704. The fifteenth button ends at 668 and the next would
    // end at 712, so it opens a new column, and the canvas's entry is moved there for the buttons
    // that follow.
    if (it == columnOfRoot_.end() || columnY_[static_cast<size_t>(it->second)] + kButtonH > h_ - kMargin) {
      columnY_.push_back(kMargin);
      it = columnOfRoot_.insert_or_assign(root, static_cast<int>(columnY_.size()) - 1).first;
    }
    int col = it->second;
    float& y = columnY_[static_cast<size_t>(col)];
    UiRect r{kMargin + static_cast<float>(col) * (kButtonW + kGap), y, kButtonW, kButtonH};
    y += kButtonH + kGap;
    return r;
  }

  // Bars and free labels share this one position, so they stack in the order the objects are
  // visited.
  UiRect rightEdge(float width, float height) {
    UiRect r{w_ - kMargin - width, rightY_, width, height};
    rightY_ += height + kGap;
    return r;
  }

  // The map shows the enemies, the traffic and the player's heading around its target.
  void minimaps() {
    float side = 200 * scale_;
    for (const Component* c : engine_.allComponents()) {
      auto* map = dynamic_cast<const Minimap*>(c);
      if (!map || !visible(*map)) continue;
      GameObject* target = map->target.get();
      UiItem item = base(map->gameObject(), UiItem::Kind::Minimap);
      item.rect = {kMargin, 88 * scale_, side, side};  // top left, under the control-scheme button
      item.color = {0.05f, 0.08f, 0.1f, 0.75f};
      Vec3 centre = target ? target->position() : Vec3{};
      // The zoom is the world distance across the map: at scale 1 a zoom of 100 gives 2 pixels a
      // unit. The floor of 1 keeps the division defined for a zoom of 0.
      float perUnit = side / std::max(map->zoom, 1.0f);
      auto dot = [&](Vec3 at, Color col) {
        // World z grows up the map but screen y grows down, hence the minus: 10 units ahead in z
        // at 2 pixels a unit is 20 pixels higher. Dots beyond the square are dropped, not pinned
        // to its edge.
        float dx = (at.x - centre.x) * perUnit, dy = -(at.z - centre.z) * perUnit;
        if (std::abs(dx) > side / 2 || std::abs(dy) > side / 2) return;
        item.dots.push_back({item.rect.x + side / 2 + dx, item.rect.y + side / 2 + dy, col});
      };
      for (const Component* o : engine_.allComponents()) {
        if (!o->enabled() || !o->gameObject().activeInHierarchy()) continue;
        if (dynamic_cast<const S_Traffic_CarController*>(o)) dot(o->gameObject().position(), {0.8f, 0.8f, 0.8f, 1});
        if (dynamic_cast<const EnemyAI*>(o)) dot(o->gameObject().position(), Color::red());
      }
      if (ObjRef goal = engine_.findWithTag("L1_Complete")) dot(goal->position(), {1, 0.85f, 0.1f, 1});
      dot(centre, {0.2f, 0.6f, 1, 1});
      out_.push_back(std::move(item));
      if (auto* compass = visibleOn<Compass>(map->gameObject())) {
        UiItem c2 = base(map->gameObject(), UiItem::Kind::Compass);
        float r = 36 * scale_ + 8;
        // The map item has been moved from by now, but its rectangle is plain floats and still
        // holds its values.
        c2.rect = {item.rect.x + side + kGap, item.rect.y, 2 * r, 2 * r};
        c2.color = {0.05f, 0.08f, 0.1f, 0.75f};
        c2.heading = compass->heading();
        out_.push_back(std::move(c2));
      }
    }
  }

  // A banner strip along the top or bottom edge, over the game but not taking its clicks.
  void banner() {
    const AdOverlay* ad = engine_.findExtension<AdOverlay>();
    if (!ad || ad->banner() == AdOverlay::BannerPlace::None) return;
    const float height = 50 * scale_;
    const float y = ad->banner() == AdOverlay::BannerPlace::Top ? 0 : h_ - height;
    stripe({w_ * 0.2f, y, w_ * 0.6f, height}, ad->bannerTitle(), {0.95f, 0.9f, 0.6f, 0.9f}, {0.2f, 0.15f, 0, 1});
  }

  // A native advertisement's card in the upper right corner, for its few seconds.
  void card() {
    const AdOverlay* ad = engine_.findExtension<AdOverlay>();
    if (!ad || !ad->cardShowing()) return;
    const float w = 260 * scale_, h = 90 * scale_;
    stripe({w_ - w - kMargin, h_ * 0.25f, w, h}, ad->cardTitle(), {1, 1, 1, 0.92f}, {0.1f, 0.1f, 0.15f, 1});
  }

  // A coloured rectangle with a centred caption; a Bar, so clicks pass through it.
  void stripe(UiRect rect, const std::string& text, Color back, Color ink) {
    UiItem strip;
    strip.kind = UiItem::Kind::Bar;
    strip.rect = rect;
    strip.color = back;
    out_.push_back(strip);
    UiItem caption;
    caption.kind = UiItem::Kind::Label;
    caption.text = text;
    caption.textSize = 22 * std::max(scale_, 0.5f);
    // The text box is 1.4 times the text size and centred by height: 22 pixel text in a 50 pixel
    // strip gets a 30.8 pixel box, 9.6 below the top.
    caption.rect = {rect.x, rect.y + (rect.h - caption.textSize * 1.4f) / 2, rect.w, caption.textSize * 1.4f};
    caption.centred = true;
    caption.color = ink;
    out_.push_back(std::move(caption));
  }

  // A showing advertisement covers everything, clicks included, with its countdown.
  void advertisement() {
    const AdOverlay* ad = engine_.findExtension<AdOverlay>();
    if (!ad || !ad->showing()) return;
    UiItem cover;
    // Being a Panel the size of the window and later in the list than any button, it is what
    // hitTest() meets first, so no button beneath gets the click.
    cover.kind = UiItem::Kind::Panel;
    cover.rect = {0, 0, w_, h_};
    cover.color = {0.02f, 0.02f, 0.05f, 1};
    out_.push_back(cover);
    UiItem title;
    title.kind = UiItem::Kind::Label;
    title.text = ad->title();
    title.textSize = 40 * std::max(scale_, 0.5f);
    title.rect = {0, h_ * 0.4f, w_, title.textSize * 1.4f};
    title.centred = true;
    title.color = Color::white();
    out_.push_back(title);
    // Copies the title's style and moves down one line: in a 720 high window the title is at 288
    // and 56 high, so the count is at 352.
    UiItem count = title;
    count.text = std::to_string(ad->secondsLeft());
    count.rect.y += title.rect.h + kGap;
    count.color = {1, 0.85f, 0.2f, 1};
    out_.push_back(std::move(count));
  }

  const Engine& engine_;
  float w_, h_, scale_;
  std::vector<UiItem> out_;
  // Keyed by raw object address, so the entries mean something only while this one layout runs.
  std::unordered_map<const GameObject*, Frame> frames_;
  std::map<uint64_t, int> columnOfRoot_;
  std::vector<float> columnY_;
  float rightY_ = kMargin;
};
}  // namespace

std::vector<UiItem> layoutUi(const Engine& engine, int width, int height) { return Layout(engine, width, height).run(); }

Ref<Button> hitTest(const std::vector<UiItem>& items, float x, float y) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    // A backdrop drawn over a button hides it from clicks too, as a dialogue over the HUD does.
    if (it->kind == UiItem::Kind::Panel && it->rect.contains(x, y)) return {};
    // A button that does not accept clicks does not block either: the search goes on to whatever
    // lies below it.
    if (it->kind == UiItem::Kind::Button && it->rect.contains(x, y) && it->button && it->button->accepts()) {
      return it->button;
    }
  }
  return {};
}

}  // namespace pm
