// Checks the screenshots of a windowed run. The arguments are a list of checks, each a word and
// its files:
//   pictures A.png B.png ...        each shows a picture (not one flat colour, not black) and
//                                   differs from the one before, so a screen change reached the pixels
//   drawn PATH WITH.png WITHOUT.png the UI element PATH, listed in WITH.png.json and not in
//                                   WITHOUT.png.json, changed most pixels inside its rectangle and
//                                   few outside it
//                                   (a modal one may darken the rest of the screen)
//   red LIT.png OTHER.png           many more strongly red pixels in the world (outside the UI) of
//                                   LIT than of OTHER
//   world NAME A.png                A.png.json lists a 3D item drawn under an object named NAME
//   restyled PATH A.png B.png       the UI element PATH, listed in both, looks different inside its
//                                   rectangle (a switch turned on or off, an icon swapped)
//   fits A.png ...                  the buttons a player can reach (those drawn over the last modal
//                                   shade, or all without one) lie inside the screen and none
//                                   overlaps another
// Every check prints what it measured; the exit status is 1 when any failed.
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

struct Picture {
  std::string file;
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
  size_t pixels() const { return static_cast<size_t>(w) * h; }
};

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, x1 and y1 past the end
  bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  size_t area() const { return static_cast<size_t>(x1 - x0) * (y1 - y0); }
};

struct Item {
  std::string path;
  std::string kind;  // "shade": a modal panel's dimming of the whole screen
  Box box;
};

int failures = 0;

void verdict(bool ok, const std::string& line) {
  std::printf("%s%s\n", line.c_str(), ok ? "" : "  FAILED");
  failures += !ok;
}

std::optional<Picture> load(const std::string& file) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!px) {
    verdict(false, file + ": not a readable PNG");
    return std::nullopt;
  }
  Picture p{file, w, h, std::vector<unsigned char>(px, px + static_cast<size_t>(w) * h * 4)};
  stbi_image_free(px);
  return p;
}

// The UI elements the screenshot listed beside the picture, their rectangles clipped to it.
std::optional<std::vector<Item>> items(const Picture& p) {
  std::ifstream in(p.file + ".json");
  nlohmann::json all = nlohmann::json::parse(in, nullptr, false);
  const nlohmann::json& j = all.is_object() ? all["ui"] : all;
  if (!j.is_array()) {
    verdict(false, p.file + ".json: no array of UI items");
    return std::nullopt;
  }
  std::vector<Item> out;
  for (const auto& e : j) {
    const auto& r = e.value("rect", nlohmann::json::array());
    if (!e.contains("path") || !r.is_array() || r.size() != 4 ||
        !std::all_of(r.begin(), r.end(), [](const nlohmann::json& v) { return v.is_number(); })) {
      verdict(false, p.file + ".json: an element without a path and a rect: " + e.dump());
      return std::nullopt;
    }
    double x = r[0], y = r[1], w = r[2], h = r[3];
    Box b{std::clamp(static_cast<int>(std::floor(x)), 0, p.w),
          std::clamp(static_cast<int>(std::floor(y)), 0, p.h),
          std::clamp(static_cast<int>(std::ceil(x + w)), 0, p.w),
          std::clamp(static_cast<int>(std::ceil(y + h)), 0, p.h)};
    out.push_back({e["path"].get<std::string>(), e.value("kind", std::string()), b});
  }
  return out;
}

const Item* find(const std::vector<Item>& list, const std::string& path, bool shade = false) {
  for (const Item& it : list) {
    if (it.path == path && (it.kind == "shade") == shade) return &it;
  }
  return nullptr;
}

bool darker(const unsigned char* a, const unsigned char* b) {
  return a[0] + a[1] + a[2] + 12 < b[0] + b[1] + b[2];
}

// A change the eye sees, not the shimmer of a camera that settled by a fraction of a pixel.
bool changed(const unsigned char* a, const unsigned char* b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
}

bool strongRed(const unsigned char* p) {
  return p[0] >= 160 && p[1] <= 80 && p[2] <= 80;
}

std::string percent(size_t part, size_t whole) {
  char s[32];
  std::snprintf(s, sizeof s, "%.1f%%",
                whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
  return s;
}

void pictures(const std::vector<std::string>& files) {
  std::optional<Picture> previous;
  for (const std::string& file : files) {
    std::optional<Picture> img = load(file);
    if (!img) {
      previous.reset();
      continue;
    }
    std::set<unsigned> colours;
    size_t lit = 0, moved = 0;
    bool comparable = previous && previous->w == img->w && previous->h == img->h;
    for (int y = 0; y < img->h; ++y) {
      for (int x = 0; x < img->w; ++x) {
        const unsigned char* p = img->at(x, y);
        colours.insert(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
        if (p[0] + p[1] + p[2] > 30) ++lit;
        if (comparable && !std::equal(p, p + 3, previous->at(x, y))) ++moved;
      }
    }
    size_t n = img->pixels();
    bool blank = colours.size() < 3 || lit < n / 10;
    bool same = previous && moved < n / 100;  // under 1% of the pixels moved
    verdict(!blank && !same, file + ": " + std::to_string(img->w) + "x" + std::to_string(img->h) + ", " +
                                 std::to_string(colours.size()) + " colours, " + percent(lit, n) + " lit" +
                                 (blank ? " (BLANK)" : "") +
                                 (previous ? ", " + percent(moved, n) + " changed from the one before" : "") +
                                 (same ? " (UNCHANGED; want >= 1%)" : ""));
    previous = std::move(img);
  }
}

void drawn(const std::string& path, const std::string& withFile, const std::string& withoutFile) {
  std::string name = "drawn " + path + " (" + withFile + " against " + withoutFile + ")";
  std::optional<Picture> with = load(withFile), without = load(withoutFile);
  if (!with || !without) return;
  auto withItems = items(*with), withoutItems = items(*without);
  if (!withItems || !withoutItems) return;
  const Item* it = find(*withItems, path);
  if (!it) return verdict(false, name + ": " + withFile + ".json does not list it");
  if (find(*withoutItems, path)) return verdict(false, name + ": " + withoutFile + ".json lists it too");
  if (with->w != without->w || with->h != without->h)
    return verdict(false, name + ": the pictures differ in size");
  if (it->box.area() == 0) return verdict(false, name + ": its rect is empty");
  const bool modal = find(*withItems, path, true) != nullptr;
  size_t in = 0, out = 0;
  for (int y = 0; y < with->h; ++y) {
    for (int x = 0; x < with->w; ++x) {
      if (!changed(with->at(x, y), without->at(x, y))) continue;
      if (it->box.contains(x, y)) {
        ++in;
      } else if (!modal || !darker(with->at(x, y), without->at(x, y))) {
        ++out;  // a modal panel's shade only darkens
      }
    }
  }
  size_t inArea = it->box.area(), outArea = with->pixels() - inArea;
  // The element covers its rectangle with a backdrop, so most of it must change; outside it
  // the screens were chosen to match, so little may.
  bool ok = in * 10 >= inArea * 4 && out * 20 <= outArea;
  const Box& b = it->box;
  verdict(ok, name + ": rect [" + std::to_string(b.x0) + ", " + std::to_string(b.y0) + ", " +
                  std::to_string(b.x1 - b.x0) + ", " + std::to_string(b.y1 - b.y0) + "], " +
                  percent(in, inArea) + " of its " + std::to_string(inArea) + " px changed (want >= 40%), " +
                  percent(out, outArea) + " of the " + std::to_string(outArea) + " px outside (want <= 5%)");
}

void red(const std::string& litFile, const std::string& otherFile) {
  std::string name = "red " + litFile + " against " + otherFile;
  std::optional<Picture> lit = load(litFile), other = load(otherFile);
  if (!lit || !other) return;
  auto litItems = items(*lit), otherItems = items(*other);
  if (!litItems || !otherItems) return;
  if (lit->w != other->w || lit->h != other->h) return verdict(false, name + ": the pictures differ in size");
  // The world only: the compass's needle is red in every frame.
  std::vector<Item> ui = *litItems;
  ui.insert(ui.end(), otherItems->begin(), otherItems->end());
  std::erase_if(ui, [](const Item& it) { return it.kind == "shade"; });
  size_t inLit = 0, inOther = 0;
  for (int y = 0; y < lit->h; ++y) {
    for (int x = 0; x < lit->w; ++x) {
      if (std::any_of(ui.begin(), ui.end(), [&](const Item& it) { return it.box.contains(x, y); })) continue;
      inLit += strongRed(lit->at(x, y));
      inOther += strongRed(other->at(x, y));
    }
  }
  size_t floor = lit->pixels() / 5000;  // two lamps a few pixels across at the least
  bool ok = inLit >= floor && inLit >= 4 * inOther;
  verdict(ok, name + ": " + std::to_string(inLit) + " strongly red px in the world against " +
                  std::to_string(inOther) + " (want >= " + std::to_string(floor) +
                  " and >= 4 times as many)");
}

void world(const std::string& name, const std::string& file) {
  std::string what = "world " + name + " in " + file + ".json";
  std::ifstream in(file + ".json");
  nlohmann::json all = nlohmann::json::parse(in, nullptr, false);
  if (!all.is_object() || !all["items"].is_array()) return verdict(false, what + ": no array of 3D items");
  size_t n = 0;
  for (const auto& e : all["items"]) {
    std::string path = std::string("/").append(e.value("path", std::string())) + "/";
    if (path.find("/" + name + "/") != std::string::npos && e.value("pixels", 0.0) >= 1 &&
        !e.value("occluded", false))
      ++n;
  }
  verdict(n > 0, what + ": " + std::to_string(n) + " item(s) drawn (want >= 1)");
}

void restyled(const std::string& path, const std::string& aFile, const std::string& bFile) {
  std::string name = "restyled " + path + " (" + aFile + " against " + bFile + ")";
  std::optional<Picture> a = load(aFile), b = load(bFile);
  if (!a || !b) return;
  auto aItems = items(*a), bItems = items(*b);
  if (!aItems || !bItems) return;
  const Item* it = find(*aItems, path);
  if (!it || !find(*bItems, path)) return verdict(false, name + ": not listed in both");
  if (a->w != b->w || a->h != b->h) return verdict(false, name + ": the pictures differ in size");
  size_t moved = 0;
  for (int y = it->box.y0; y < it->box.y1; ++y) {
    for (int x = it->box.x0; x < it->box.x1; ++x) moved += changed(a->at(x, y), b->at(x, y));
  }
  // A glyph's or a face's change, not one lamp pixel.
  bool ok = it->box.area() > 0 && moved * 50 >= it->box.area();
  verdict(ok, name + ": " + percent(moved, it->box.area()) + " of its " + std::to_string(it->box.area()) +
                  " px changed (want >= 2%)");
}

void fits(const std::string& file) {
  std::ifstream in(file + ".json");
  nlohmann::json all = nlohmann::json::parse(in, nullptr, false);
  if (!all.is_object() || !all["ui"].is_array() || !all["size"].is_array()) {
    verdict(false, file + ".json: no size and UI items");
    return;
  }
  const double w = all["size"][0], h = all["size"][1];
  struct Rect {
    std::string path;
    double x, y, w, h;
  };
  std::vector<Rect> buttons;
  for (const auto& e : all["ui"]) {
    if (e.value("kind", std::string()) == "shade") buttons.clear();  // what lies beneath is out of reach
    if (e.value("kind", std::string()) != "button") continue;
    const auto& r = e["rect"];
    buttons.push_back({e.value("path", std::string()), r[0], r[1], r[2], r[3]});
  }
  int outside = 0, overlaps = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const Rect& a = buttons[i];
    if (a.x < -0.5 || a.y < -0.5 || a.x + a.w > w + 0.5 || a.y + a.h > h + 0.5) {
      ++outside;
      std::printf("  %s leaves the %gx%g screen\n", a.path.c_str(), w, h);
    }
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const Rect& b = buttons[j];
      // A button on a button (a tile's badge) is part of it.
      if (b.path.rfind(a.path + "/", 0) == 0 || a.path.rfind(b.path + "/", 0) == 0) continue;
      double ox = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
      double oy = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
      if (ox > 1 && oy > 1) {
        ++overlaps;
        std::printf("  %s overlaps %s\n", a.path.c_str(), b.path.c_str());
      }
    }
  }
  verdict(!buttons.empty() && outside == 0 && overlaps == 0,
          file + ": " + std::to_string(buttons.size()) + " reachable buttons, " + std::to_string(outside) +
              " off the screen, " + std::to_string(overlaps) + " overlapping");
}

bool isCheck(const std::string& w) {
  return w == "pictures" || w == "drawn" || w == "red" || w == "world" || w == "restyled" || w == "fits";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || !isCheck(args[0])) {
    std::fprintf(stderr,
                 "usage: %s pictures A.png ... | drawn PATH WITH.png WITHOUT.png | red LIT.png OTHER.png | "
                 "world NAME A.png | "
                 "restyled PATH A.png B.png | fits A.png ...\n",
                 argv[0]);
    return 2;
  }
  for (size_t i = 0; i < args.size();) {
    std::string check = args[i++];
    std::vector<std::string> files;
    while (i < args.size() && !isCheck(args[i])) files.push_back(args[i++]);
    if (check == "pictures" && !files.empty()) {
      pictures(files);
    } else if (check == "drawn" && files.size() == 3) {
      drawn(files[0], files[1], files[2]);
    } else if (check == "red" && files.size() == 2) {
      red(files[0], files[1]);
    } else if (check == "world" && files.size() == 2) {
      world(files[0], files[1]);
    } else if (check == "restyled" && files.size() == 3) {
      restyled(files[0], files[1], files[2]);
    } else if (check == "fits" && !files.empty()) {
      for (const std::string& f : files) fits(f);
    } else {
      std::fprintf(stderr, "%s: wrong arguments for %s\n", argv[0], check.c_str());
      return 2;
    }
  }
  return failures ? EXIT_FAILURE : EXIT_SUCCESS;
}
