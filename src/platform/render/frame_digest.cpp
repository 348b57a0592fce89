/*
 * Folds a draw list into one 64-bit number by feeding its fields through a running hash.
 * drawListDigest makes a fresh Digest per call and walks the frame-wide values, the lights, the
 * items, the debug lines and the UI, while addMaterial and addUi feed nested records into that
 * same state. Each step builds on the state before it, so the order of the add calls shapes the
 * result as much as the values do. Lists go in behind their count, which keeps entries from
 * passing for the fields that follow.
 */
#include "platform/render/frame_digest.h"

#include <cstring>
#include <string>

namespace pm {

namespace {

// FNV-1a over the values' bytes: fast, and a collision only costs one frame not drawn.
class Digest {
 public:
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 0x100000001b3ull;
  }
  void add(float v) {
    // Takes the bit pattern, not the numeric value: 0.0f and -0.0f differ here, at worst one
    // needless redraw, while a NaN with unchanged bits still matches itself.
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    bytes(&bits, sizeof bits);
  }
  void add(uint64_t v) { bytes(&v, sizeof v); }
  // Sign-extends first, so -1 feeds eight 0xff bytes whatever the width of int.
  void add(int v) { add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
  void add(bool v) { add(static_cast<uint64_t>(v)); }
  // Without this overload a pointer would convert to bool, and two different textures would hash
  // alike.
  void add(const void* p) { add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
  void add(const std::string& s) {
    // The length marks where the text ends: "ab" then "c" must not hash like "a" then "bc".
    add(static_cast<uint64_t>(s.size()));
    bytes(s.data(), s.size());
  }
  void add(Vec3 v) {
    add(v.x);
    add(v.y);
    add(v.z);
  }
  void add(Color c) {
    add(c.r);
    add(c.g);
    add(c.b);
    add(c.a);
  }
  void add(const UiRect& r) {
    add(r.x);
    add(r.y);
    add(r.w);
    add(r.h);
  }
  template <size_t N>
  void add(const std::array<float, N>& a) {
    for (float v : a) add(v);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

void addMaterial(Digest& d, const Material& m) {
  d.add(m.mainTexture.get());  // the back end uploads a texture once, by address
  d.add(m.color);
  d.add(static_cast<int>(m.surface));
  d.add(m.pattern);
}

void addUi(Digest& d, const UiItem& it) {
  d.add(static_cast<int>(it.kind));
  d.add(static_cast<int>(it.layer));
  d.add(it.rect);
  d.add(it.color);
  d.add(it.fill);
  d.add(it.track);
  d.add(it.text);
  d.add(it.textSize);
  d.add(it.centred);
  d.add(it.button && it.button->accepts());  // a button that takes no clicks is drawn dimmed
  d.add(it.focused);
  d.add(it.pressed);
  d.add(static_cast<int>(it.icon));
  d.add(static_cast<int>(it.role));
  d.add(it.lit);
  // The presence flag goes in first and also guards the dereferences below.
  d.add(static_cast<bool>(it.sprite));
  if (it.sprite) {
    d.add(it.sprite->texture.get());
    d.add(std::array<float, 4>{it.sprite->rect.x, it.sprite->rect.y, it.sprite->rect.width,
                               it.sprite->rect.height});
  }
  d.add(it.heading);
  d.add(it.turn);
  d.add(static_cast<uint64_t>(it.dots.size()));
  for (const UiDot& dot : it.dots) {
    d.add(dot.x);
    d.add(dot.y);
    d.add(dot.color);
  }
  d.add(static_cast<uint64_t>(it.lines.size()));
  for (const UiItem::Line& l : it.lines) d.add(std::array<float, 5>{l.x0, l.y0, l.x1, l.y1, l.width});
  d.add(it.arrow);
  d.add(it.alpha);  // a fading group
}

}  // namespace

uint64_t drawListDigest(const DrawList& list) {
  Digest d;
  d.add(list.width);
  d.add(list.height);
  d.add(list.uiScale);
  d.add(static_cast<bool>(list.camera.object));
  d.add(list.camera.eye);
  d.add(list.camera.viewProjection);
  d.add(list.sun.towards);
  d.add(list.sun.color);
  d.add(list.sun.shadows);
  d.add(list.sun.viewProjection);
  // The cast picks the overload; where size_t is another type than uint64_t, a bare size would be
  // ambiguous.
  d.add(static_cast<uint64_t>(list.sun.casters.size()));
  for (size_t i : list.sun.casters) d.add(static_cast<uint64_t>(i));
  d.add(static_cast<uint64_t>(list.lights.size()));
  for (const DrawLight& l : list.lights) {
    d.add(l.position);
    d.add(l.color);
    d.add(l.intensity);
    d.add(l.range);
  }
  d.add(static_cast<uint64_t>(list.items.size()));
  for (const DrawItem& it : list.items) {
    d.add(static_cast<int>(it.mesh));
    d.add(it.size);
    addMaterial(d, it.material);
    d.add(it.skinned);
    d.add(it.scenery);
    d.add(it.world);
    d.add(it.occluded);
    d.add(static_cast<uint64_t>(it.lights.size()));
    for (size_t l : it.lights) d.add(static_cast<uint64_t>(l));
  }
  d.add(static_cast<uint64_t>(list.lines.size()));
  for (const DebugDraw::Line& l : list.lines) {
    d.add(l.from);
    d.add(l.to);
    d.add(l.color);
  }
  d.add(static_cast<uint64_t>(list.ui.size()));
  for (const UiItem& it : list.ui) addUi(d, it);
  return d.value();
}

}  // namespace pm
