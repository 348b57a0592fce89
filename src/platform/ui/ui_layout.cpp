#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/ui/ad_overlay.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_placement.h"
#include "platform/ui/utf16.h"

namespace pm {

PM_DEFINE_COMPONENT(UiWidget, ::pm::Component, [](auto&) {})

void UiWidget::layout(const UiView&, std::vector<UiItem>&) const {}

const char* uiKindName(UiItem::Kind kind) {
  switch (kind) {
    case UiItem::Kind::Panel:
      return "panel";
    case UiItem::Kind::Bar:
      return "bar";
    case UiItem::Kind::Button:
      return "button";
    case UiItem::Kind::Label:
      return "label";
    case UiItem::Kind::Minimap:
      return "minimap";
    case UiItem::Kind::Compass:
      return "compass";
    case UiItem::Kind::Shade:
      return "shade";
    case UiItem::Kind::Icon:
      return "icon";
  }
  return "panel";
}

float uiTextWidth(const std::string& text, float size) {
  float line = 0, widest = 0;
  for (char16_t c : toUtf16(text)) {
    if (c == u'\n') {
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    line += size * (c < 0x2E80 ? 0.56f : 1.0f);
  }
  return std::max(widest, line);
}

UiRect uiSafeArea(float width, float height) {
  float scale = std::min(width / 1280, height / 720);
  float side = std::min(std::max(0.0f, width - height * 16 / 9) / 2, 48 * scale);
  return {side, 0, width - 2 * side, height};
}

UiRect uiLandscapeFrame(float width, float height) {
  if (height <= width) return {0, 0, width, height};
  float h = std::floor(width * 9 / 16);
  return {0, std::floor((height - h) / 2), width, h};
}

namespace {
constexpr float kMargin = kUiSafeMargin, kButtonW = 240, kButtonH = 52, kGap = 10, kBarW = 180, kBarH = 14,
                kLineH = 22;
// A row of buttons along the bottom of a panel.
constexpr float kRowButtonW = 170, kRowButtonH = 60;
constexpr float kRefW = 1280, kRefH = 720;

bool visible(const Component& c) {
  return c.enabled() && c.gameObject().activeInHierarchy();
}

template <class T>
T* visibleOn(const GameObject& g) {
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
  float nextY = 0;
  bool button = false;  // what lies on a button (a lock, a marker) covers the button
  int rowCount = 0;     // a panel's buttons go in a row along its bottom
  int rowNext = 0;
};

// How many of the object's children are shown buttons that the layout places itself.
int rowButtons(const GameObject& g) {
  int n = 0;
  for (size_t i = 0; i < g.childCount(); ++i) {
    const GameObject* c = g.child(static_cast<long long>(i)).get();
    if (c && c->activeInHierarchy() && visibleOn<Button>(*c) && !visibleOn<UiPlacement>(*c)) ++n;
  }
  return n;
}

class Layout {
 public:
  Layout(const Engine& engine, int width, int height)
      : engine_(engine),
        w_(static_cast<float>(width)),
        h_(static_cast<float>(height)),
        scale_(std::min(w_ / kRefW, h_ / kRefH)) {
    inner_ = uiSafeArea(w_, h_);
    if (const AdOverlay* ad = engine_.findExtension<AdOverlay>()) {
      if (ad->banner() != AdOverlay::BannerPlace::None) banner_ = bannerRect(ad->banner());
      topBanner_ = ad->banner() == AdOverlay::BannerPlace::Top;
    }
  }

  std::vector<UiItem> run() {
    for (GameObject* g : placeable()) place(*g);
    widgets();
    banner();
    card();
    advertisement();
    // Layers stack; within one, the order the items were laid out in (creation order).
    std::stable_sort(out_.begin(), out_.end(), [](const UiItem& a, const UiItem& b) {
      return static_cast<int>(a.layer) < static_cast<int>(b.layer);
    });
    return std::move(out_);
  }

 private:
  // The shown objects place() lays something out for, in creation order: those with a button, an
  // image, a text, a placement or a canvas. Found through the engine's index by class, so the
  // thousands of 3D objects around cost nothing here.
  std::vector<GameObject*> placeable() const {
    std::vector<GameObject*> out;
    for (const std::vector<Component*>* list :
         {&engine_.componentsOf<Button>(), &engine_.componentsOf<Image>(), &engine_.componentsOf<Text>(),
          &engine_.componentsOf<UiPlacement>(), &engine_.componentsOf<UiCanvas>()}) {
      for (const Component* c : *list) {
        GameObject* g = c->object().get();
        if (g && g->activeInHierarchy()) out.push_back(g);
      }
    }
    std::sort(out.begin(), out.end(),
              [](const GameObject* a, const GameObject* b) { return a->creationSeq() < b->creationSeq(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }

  // The nearest object above `g` that frames its children; none: the screen.
  Frame* frameAbove(const GameObject& g) {
    for (GameObject* p = g.parent().get(); p; p = p->parent().get()) {
      auto it = frames_.find(p);
      if (it != frames_.end()) return &it->second;
    }
    return nullptr;
  }

  UiRect placed(const UiPlacement& p, UiRect parent, bool onScreen) const {
    float pw = p.width > 0 ? p.width * scale_ : parent.w;
    float ph = p.height > 0 ? p.height * scale_ : parent.h;
    // Pinned to the screen, an element keeps out of the phone's unsafe sides; stretched over it,
    // it still covers the whole screen.
    if (onScreen && p.width > 0) parent.x = inner_.x, parent.w = inner_.w;
    UiRect r{parent.x + p.anchorX * parent.w - p.pivotX * pw + p.x * scale_,
             parent.y + p.anchorY * parent.h - p.pivotY * ph + p.y * scale_, pw, ph};
    // A banner along the top edge takes that strip of the screen: what is pinned to the top edge
    // beneath it (the mission's timer and counter) moves down by its height, as one, rather than
    // being drawn over.
    if (onScreen && topBanner_ && p.anchorY == 0 && r.x < banner_.x + banner_.w && r.x + r.w > banner_.x)
      r.y += banner_.h;
    return r;
  }

  // Where a panel's bottom row of buttons starts.
  float rowTop(const Frame& f) const { return f.rect.y + f.rect.h - (kRowButtonH + 2 * kGap) * scale_; }

  // The next slot of a panel's bottom row, centred.
  UiRect rowSlot(Frame& f) {
    float n = static_cast<float>(f.rowCount), gap = 2 * kGap * scale_;
    float w = std::min(kRowButtonW * scale_, (f.rect.w - gap * (n + 1)) / n), h = kRowButtonH * scale_;
    float x0 = f.rect.x + (f.rect.w - (w * n + gap * (n - 1))) / 2;
    UiRect r{x0 + static_cast<float>(f.rowNext) * (w + gap), rowTop(f), w, h};
    ++f.rowNext;
    return r;
  }

  // The next slot down the middle of a frame.
  UiRect stacked(Frame& f, float width, float height) {
    width = std::min(width, f.rect.w);
    UiRect r{f.rect.x + (f.rect.w - width) / 2, f.nextY, width, height};
    f.nextY += height + kGap * scale_;
    return r;
  }

  // The nearest canvas on the object or above it decides; none: the screen's own UI.
  const UiCanvas* canvasOf(const GameObject& g) const {
    for (const GameObject* p = &g; p; p = p->parent().get()) {
      if (const UiCanvas* c = visibleOn<UiCanvas>(*p)) return c;
    }
    return nullptr;
  }

  // An element, or one above it, whose style keeps it off the screen for now.
  static bool styledAway(const GameObject& g) {
    for (const GameObject* p = &g; p; p = p->parent().get()) {
      const UiStyle* s = visibleOn<UiStyle>(*p);
      if (s && s->shown && !s->shown()) return true;
    }
    return false;
  }

  // The object's canvas groups: how opaque it is drawn and whether it takes taps.
  bool grouped(const GameObject& g) {
    alpha_ = 1;
    interactable_ = true;
    if (engine_.componentsOf<CanvasGroup>().empty()) return true;
    alpha_ = groupAlpha(g);
    interactable_ = groupInteractable(g);
    return alpha_ > 0;
  }

  void place(GameObject& g) {
    if (styledAway(g) || !grouped(g)) return;
    const UiCanvas* canvas = canvasOf(g);
    layer_ = canvas ? canvas->layer : UiLayer::Screen;
    if (canvas && canvas->modal && &canvas->gameObject() == &g) {
      // Shown over the whole screen, so a click anywhere beside the panel is taken too.
      UiItem shade = base(g, UiItem::Kind::Shade);
      shade.rect = {0, 0, w_, h_};
      shade.color = {0, 0, 0, 0.45f};
      out_.push_back(std::move(shade));
    }
    Button* b = visibleOn<Button>(g);
    Image* img = visibleOn<Image>(g);
    Text* txt = visibleOn<Text>(g);
    UiPlacement* at = visibleOn<UiPlacement>(g);
    Frame* above = frameAbove(g);
    const UiRect screen{0, 0, w_, h_};
    const UiRect& parentRect = above ? above->rect : screen;
    bool onButton = above && above->button;
    bool backdrop = img && !b && g.childCount() > 0 && !onButton;

    std::optional<UiRect> rect;
    if (at) {
      rect = placed(*at, parentRect, !above);
    } else if (backdrop || (img && onButton)) {
      rect =
          above ? parentRect : UiRect{inner_.x + kMargin, kMargin, inner_.w - 2 * kMargin, h_ - 2 * kMargin};
    }
    if (rect) frames_[&g] = {*rect, rect->y + 2 * kGap * scale_, onButton, backdrop ? rowButtons(g) : 0};
    const UiStyle* style = visibleOn<UiStyle>(g);

    if (b) {
      UiItem item = base(g, UiItem::Kind::Button);
      if (rect) {
        item.rect = *rect;
      } else if (above && above->rowCount > 0) {
        item.rect = rowSlot(*above);
      } else {
        // A picture button (the promotion's icon) gets a taller slot, so a square icon is not a stamp.
        float slotH = (img && img->sprite ? 2 * kButtonH : kButtonH) * scale_;
        item.rect = above ? stacked(*above, kButtonW * scale_, slotH) : column(g);
      }
      item.color = img ? img->color : Color{0.3f, 0.3f, 0.35f, 1};
      item.sprite = img ? img->sprite : nullptr;
      if (item.sprite && item.sprite->rect.width > 0 && item.sprite->rect.height > 0)
        item.rect = fitted(item.rect, *item.sprite);
      item.text = caption(g);
      item.centred = true;
      item.textSize = std::clamp(item.rect.h * 0.5f, 10.0f, 28.0f * scale_);
      // A caption wider than its button is set smaller rather than spilling over the edges.
      float room = item.rect.w - 12 * scale_ - (iconOf(g, style) != UiIcon::None ? item.rect.h * 0.6f : 0);
      if (float wide = uiTextWidth(item.text, item.textSize); wide > room && wide > 0) {
        item.textSize = std::max(8.0f, item.textSize * room / wide);
      }
      item.button = g.getComponent<Button>();
      item.pressed = item.button->held();
      item.icon = iconOf(g, style);
      if (style) {
        item.role = style->role;
        if (style->lit) item.lit = style->lit() ? 1 : 0;
      }
      frames_[&g] = {item.rect, item.rect.y, true};
      out_.push_back(std::move(item));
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
        item.track = !at && !onButton;
        item.rect = rect    ? *rect
                    : above ? stacked(*above, kBarW * scale_, kBarH * scale_)
                            : rightEdge(kBarW, kBarH);
      }
      out_.push_back(std::move(item));
    }
    if (txt && !g.getComponentInParent<Button>()) {
      UiItem item = base(g, UiItem::Kind::Label);
      item.color = txt->color;
      item.text = txt->text();
      item.textSize = 20 * std::max(scale_, 0.6f);
      if (style) {
        item.role = style->role;
        item.icon = style->icon;
        if (style->role == UiRole::Title) item.textSize = 36 * std::max(scale_, 0.6f);
        if (style->role == UiRole::Readout) item.textSize = 28 * std::max(scale_, 0.6f);
        if (style->role == UiRole::Message) item.textSize = 26 * std::max(scale_, 0.6f);
      }
      float lines = static_cast<float>(1 + std::count(item.text.begin(), item.text.end(), '\n'));
      if (rect && !img) {
        item.rect = *rect;
        item.centred = true;
      } else if (rect) {
        item.rect = {rect->x + kGap, rect->y + kGap, rect->w - 2 * kGap, item.textSize * 1.3f * lines};
        item.centred = true;
      } else if (above) {
        float high = item.textSize * 1.3f * lines;
        // A message takes the room left above its panel's row of buttons, so it stands in the middle.
        if (item.role == UiRole::Message && above->rowCount > 0)
          high = std::max(high, rowTop(*above) - kGap * scale_ - above->nextY);
        item.rect = stacked(*above, above->rect.w - 2 * kGap * scale_, high);
        item.centred = true;
      } else {
        item.rect = rightEdge(2 * kBarW, kLineH * lines);
      }
      // A line wider than its box is set smaller rather than spilling over the box's edges.
      if (float wide = uiTextWidth(item.text, item.textSize); wide > item.rect.w && wide > 0) {
        item.textSize = std::max(6.0f, item.textSize * item.rect.w / wide);
      }
      out_.push_back(std::move(item));
    }
  }

  // A picture keeps its own proportions inside the slot it was given, centred there.
  static UiRect fitted(UiRect slot, const Sprite& sp) {
    float aspect = sp.rect.width / sp.rect.height;
    float w = slot.w, h = slot.w / aspect;
    if (h > slot.h) h = slot.h, w = slot.h * aspect;
    return {slot.x + (slot.w - w) / 2, slot.y + (slot.h - h) / 2, w, h};
  }

  // A button's own glyph, else that of the first shown object under it that has one (the
  // control-scheme button shows the icon of the scheme in force).
  static UiIcon iconOf(const GameObject& g, const UiStyle* own) {
    if (own && own->icon != UiIcon::None) return own->icon;
    for (auto& s : g.getComponentsInChildren<UiStyle>()) {
      if (s && &s->gameObject() != &g && visible(*s) && s->icon != UiIcon::None) return s->icon;
    }
    return UiIcon::None;
  }

  UiItem base(GameObject& g, UiItem::Kind kind) const {
    UiItem item;
    item.kind = kind;
    item.object = g.ref();
    item.layer = layer_;
    item.alpha = alpha_;
    item.interactable = interactable_;
    return item;
  }

  // A canvas gets a column of its own; a full column continues in a fresh one.
  UiRect column(const GameObject& g) {
    uint64_t root = g.root().get()->creationSeq();
    auto it = columnOfRoot_.find(root);
    if (it == columnOfRoot_.end() || columnY_[static_cast<size_t>(it->second)] + kButtonH > h_ - kMargin) {
      columnY_.push_back(kMargin);
      it = columnOfRoot_.insert_or_assign(root, static_cast<int>(columnY_.size()) - 1).first;
    }
    int col = it->second;
    float& y = columnY_[static_cast<size_t>(col)];
    UiRect r{inner_.x + kMargin + static_cast<float>(col) * (kButtonW + kGap), y, kButtonW, kButtonH};
    y += kButtonH + kGap;
    return r;
  }

  UiRect rightEdge(float width, float height) {
    UiRect r{inner_.x + inner_.w - kMargin - width, rightY_, width, height};
    rightY_ += height + kGap;
    return r;
  }

  // Widgets lay themselves out; they are part of the HUD unless a canvas puts them elsewhere.
  void widgets() {
    for (const Component* c : engine_.componentsOf<UiWidget>()) {
      auto* w = static_cast<const UiWidget*>(c);
      if (!visible(*w) || !grouped(w->gameObject())) continue;
      const UiCanvas* canvas = canvasOf(w->gameObject());
      size_t from = out_.size();
      w->layout(UiView{engine_, w_, h_, scale_, inner_}, out_);
      for (size_t i = from; i < out_.size(); ++i) {
        out_[i].layer = canvas ? canvas->layer : UiLayer::Hud;
        out_[i].alpha *= alpha_;
        out_[i].interactable = out_[i].interactable && interactable_;
      }
    }
  }

  // A banner of a phone's standard 320 x 50 in the middle of the top or bottom edge, over the game
  // but not taking its clicks; narrow, so the corners' buttons (pause, the pedals) stay clear.
  UiRect bannerRect(AdOverlay::BannerPlace place) const {
    const float height = 50 * scale_, width = 320 * scale_;
    return {(w_ - width) / 2, place == AdOverlay::BannerPlace::Top ? 0 : h_ - height, width, height};
  }
  void banner() {
    const AdOverlay* ad = engine_.findExtension<AdOverlay>();
    if (!ad || ad->banner() == AdOverlay::BannerPlace::None) return;
    stripe(banner_, ad->bannerTitle(), {0.95f, 0.9f, 0.6f, 0.9f}, {0.2f, 0.15f, 0, 1});
  }

  // A native advertisement's card on the left, under where the HUD's minimap ends, for its few
  // seconds: the right edge carries the goal's pointer and the pedals, the middle the player.
  void card() {
    const AdOverlay* ad = engine_.findExtension<AdOverlay>();
    if (!ad || !ad->cardShowing()) return;
    const float w = 220 * scale_, h = 90 * scale_;
    stripe({inner_.x + kMargin * scale_, inner_.y + inner_.h * 0.43f, w, h}, ad->cardTitle(),
           {1, 1, 1, 0.92f}, {0.1f, 0.1f, 0.15f, 1});
  }

  // A coloured rectangle with a centred caption; a Bar, so clicks pass through it.
  void stripe(UiRect rect, const std::string& text, Color back, Color ink) {
    UiItem strip;
    strip.kind = UiItem::Kind::Bar;
    strip.layer = UiLayer::Overlay;
    strip.rect = rect;
    strip.color = back;
    out_.push_back(strip);
    UiItem caption;
    caption.kind = UiItem::Kind::Label;
    caption.layer = UiLayer::Overlay;
    caption.text = text;
    caption.textSize = 22 * std::max(scale_, 0.5f);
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
    cover.kind = UiItem::Kind::Panel;
    cover.layer = UiLayer::Overlay;
    cover.rect = {0, 0, w_, h_};
    cover.color = {0.02f, 0.02f, 0.05f, 1};
    out_.push_back(cover);
    UiItem title;
    title.kind = UiItem::Kind::Label;
    title.layer = UiLayer::Overlay;
    title.text = ad->title();
    title.textSize = 40 * std::max(scale_, 0.5f);
    title.rect = {0, h_ * 0.4f, w_, title.textSize * 1.4f};
    title.centred = true;
    title.color = Color::white();
    out_.push_back(title);
    UiItem count = title;
    count.text = std::to_string(ad->secondsLeft());
    count.rect.y += title.rect.h + kGap;
    count.color = {1, 0.85f, 0.2f, 1};
    UiItem note = count;
    out_.push_back(std::move(count));
    // It closes by itself; say so, so a player does not look for a way out.
    note.text = "秒后自动关闭";
    note.textSize = 20 * std::max(scale_, 0.5f);
    note.rect.y += note.rect.h + kGap;
    note.rect.h = note.textSize * 1.4f;
    note.color = {0.8f, 0.8f, 0.85f, 1};
    out_.push_back(std::move(note));
  }

  const Engine& engine_;
  float w_, h_, scale_;
  UiRect inner_;   // the screen without a phone's unsafe sides
  UiRect banner_;  // where a showing banner is
  bool topBanner_ = false;
  std::vector<UiItem> out_;
  std::unordered_map<const GameObject*, Frame> frames_;
  std::map<uint64_t, int> columnOfRoot_;
  std::vector<float> columnY_;
  float rightY_ = kMargin;
  UiLayer layer_ = UiLayer::Screen;  // of the object being placed
  float alpha_ = 1;                  // its groups' opacity
  bool interactable_ = true;         // and whether they take taps
};
}  // namespace

std::vector<UiItem> layoutUi(const Engine& engine, int width, int height) {
  return Layout(engine, width, height).run();
}

const UiItem* topAt(const std::vector<UiItem>& items, float x, float y) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    // A fading group is seen but not there for the finger: taps reach what lies beneath it.
    if (!it->rect.contains(x, y) || !it->interactable || !(it->alpha > 0)) continue;
    // A backdrop drawn over a button hides it from clicks too, as a dialogue over the HUD does.
    if (it->kind == UiItem::Kind::Panel || it->kind == UiItem::Kind::Shade) return &*it;
    if (it->kind == UiItem::Kind::Button && it->button && it->button->accepts()) return &*it;
  }
  return nullptr;
}

Ref<Button> hitTest(const std::vector<UiItem>& items, float x, float y) {
  const UiItem* top = topAt(items, x, y);
  return top && top->kind == UiItem::Kind::Button ? top->button : Ref<Button>{};
}

}  // namespace pm
