// Checks screenshots of a windowed run: each one shows a picture (not one flat colour, not black),
// and each differs from the one before, so a screen change reached the pixels.
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

int main(int argc, char** argv) {
  int failures = 0;
  std::vector<unsigned char> previous;
  for (int i = 1; i < argc; ++i) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[i], &w, &h, &n, 4);
    if (!px) {
      std::printf("%s: not a readable PNG\n", argv[i]);
      ++failures;
      previous.clear();
      continue;
    }
    std::vector<unsigned char> img(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(px);
    std::set<unsigned> colours;
    size_t lit = 0;
    for (size_t p = 0; p < img.size(); p += 4) {
      colours.insert(unsigned(img[p]) << 16 | unsigned(img[p + 1]) << 8 | img[p + 2]);
      if (img[p] + img[p + 1] + img[p + 2] > 30) ++lit;
    }
    size_t changed = 0;
    if (previous.size() == img.size()) {
      for (size_t p = 0; p < img.size(); p += 4) {
        if (img[p] != previous[p] || img[p + 1] != previous[p + 1] || img[p + 2] != previous[p + 2]) ++changed;
      }
    }
    size_t pixels = img.size() / 4;
    bool blank = colours.size() < 3 || lit < pixels / 10;
    bool same = i > 1 && changed < pixels / 100;  // under 1% of the pixels moved
    std::printf("%s: %dx%d, %zu colours, %zu%% lit, %zu%% changed%s%s\n", argv[i], w, h, colours.size(),
                lit * 100 / pixels, changed * 100 / pixels, blank ? " BLANK" : "", same ? " UNCHANGED" : "");
    failures += blank + same;
    previous = std::move(img);
  }
  return failures ? EXIT_FAILURE : EXIT_SUCCESS;
}
