#include "app/window/ui_layout.h"

#include <algorithm>
#include <map>

#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace pm {

namespace {
constexpr float kMargin = 16, kButtonW = 220, kButtonH = 36, kGap = 8, kBarW = 180, kBarH = 14, kLineH = 22;

bool visible(const Component& c) { return c.enabled() && c.gameObject().activeInHierarchy(); }

template <class T>
T* visibleOn(const GameObject& g) {
  auto r = g.getComponent<T>();
  return r && visible(*r) ? r.get() : nullptr;
}

// A button's caption: its own text, else the first text below it.
std::string caption(const GameObject& g) {
  for (auto& t : g.getComponentsInChildren<Text>()) {
    if (t && visible(*t)) return t->text();
  }
  return {};
}
}  // namespace

std::vector<UiItem> layoutUi(const Engine& engine, int width, int height) {
  std::vector<UiItem> out;
  std::map<uint64_t, int> columnOfRoot;  // canvas root -> its column of buttons
  std::vector<float> columnY;
  float rightY = kMargin;
  const float fw = static_cast<float>(width), fh = static_cast<float>(height);
  for (ObjRef ref : engine.allObjects()) {
    GameObject* g = ref.get();
    if (!g || !g->activeInHierarchy()) continue;
    Button* b = visibleOn<Button>(*g);
    Image* img = visibleOn<Image>(*g);
    Text* txt = visibleOn<Text>(*g);
    if (b) {
      uint64_t root = g->root().get()->creationSeq();
      auto it = columnOfRoot.find(root);
      // A canvas gets a column of its own; a full column continues in a fresh one.
      if (it == columnOfRoot.end() || columnY[static_cast<size_t>(it->second)] + kButtonH > fh - kMargin) {
        columnY.push_back(kMargin);
        it = columnOfRoot.insert_or_assign(root, static_cast<int>(columnY.size()) - 1).first;
      }
      int col = it->second;
      float& y = columnY[static_cast<size_t>(col)];
      UiItem item;
      item.kind = UiItem::Kind::Button;
      item.object = ref;
      item.rect = {kMargin + static_cast<float>(col) * (kButtonW + kGap), y, kButtonW, kButtonH};
      item.color = img ? img->color : Color{0.3f, 0.3f, 0.35f, 1};
      item.text = caption(*g);
      item.button = g->getComponent<Button>();
      y += kButtonH + kGap;
      out.push_back(std::move(item));
      continue;
    }
    if (img) {
      UiItem item;
      item.object = ref;
      item.color = img->color;
      if (g->childCount() > 0) {
        // A backdrop: lets the scene show through a little, so a panel over play stays readable.
        item.kind = UiItem::Kind::Panel;
        item.rect = {kMargin, kMargin, fw - 2 * kMargin, fh - 2 * kMargin};
        item.color.a = std::min(item.color.a, 0.8f);
      } else {
        item.kind = UiItem::Kind::Bar;
        item.fill = img->fillAmount();
        item.rect = {fw - kMargin - kBarW, rightY, kBarW, kBarH};
        rightY += kBarH + kGap;
      }
      out.push_back(std::move(item));
    }
    if (txt && !g->getComponentInParent<Button>()) {
      UiItem item;
      item.kind = UiItem::Kind::Label;
      item.object = ref;
      item.color = txt->color;
      item.text = txt->text();
      item.rect = {fw - kMargin - 2 * kBarW, rightY, 2 * kBarW, kLineH};
      rightY += kLineH;
      out.push_back(std::move(item));
    }
  }
  return out;
}

Ref<Button> hitTest(const std::vector<UiItem>& items, float x, float y) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    // A backdrop drawn over a button hides it from clicks too, as a dialogue over the HUD does.
    if (it->kind == UiItem::Kind::Panel && it->rect.contains(x, y)) return {};
    if (it->kind == UiItem::Kind::Button && it->rect.contains(x, y) && it->button && it->button->accepts()) {
      return it->button;
    }
  }
  return {};
}

}  // namespace pm
