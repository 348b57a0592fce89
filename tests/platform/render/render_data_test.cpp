/*
 * Checks the plain data that renderers draw from: materials, textures and sprites. Renderers copy
 * the materials they are given, and material() hands back a reference to the renderer's own first
 * one, so edits through it stay with that renderer. Textures are shared by pointer between
 * materials and sprites. Bad sizes and rectangles are refused with a SceneError when the object is
 * made.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;

TEST(Materials, EachRendererTintsItsOwnInstance) {
  Engine engine;
  auto paint = Texture::solid("livery", 2, 2, Color::white());
  const Material police{"police", paint, Color::white()};

  MeshRenderer& car = engine.createObject("Car").addComponent<MeshRenderer>();
  SkinnedMeshRenderer& mech = engine.createObject("Mech").addComponent<SkinnedMeshRenderer>();
  car.materials = {police};
  mech.materials = {police};

  // Both renderers start from copies of one material that point to the same texture. Replacing the
  // pointer in one copy must leave the other on the old texture.
  car.material().color = Color::red();
  car.material().mainTexture = Texture::solid("damaged", 1, 1, Color::black());

  EXPECT_EQ(mech.material().color, Color::white());
  EXPECT_EQ(mech.material().mainTexture, paint);
  EXPECT_EQ(police.color, Color::white()) << "the material the scene started from is untouched too";
  EXPECT_EQ(car.material().color, Color::red());
}

TEST(Materials, FirstMaterialIsCreatedOnlyWhenTheListIsEmpty) {
  Engine engine;
  MeshRenderer& box = engine.createObject("Crate").addComponent<MeshRenderer>();
  // The list is empty here, so this call adds the material; the next has to return that same
  // element, or the name and the colour would end up on different ones.
  box.material().name = "wood";
  box.material().color = Color::red();
  ASSERT_EQ(box.materials.size(), 1u);
  EXPECT_EQ(box.materials[0].name, "wood");

  box.materials.push_back(Material{"metal", nullptr, Color::black()});
  EXPECT_EQ(box.material().name, "wood");
  EXPECT_EQ(box.materials.size(), 2u);
}

TEST(Renderers, AreFoundThroughTheirCommonBase) {
  Engine engine;
  GameObject& mech = engine.createObject("Mech");
  auto& body = mech.addComponent<SkinnedMeshRenderer>();
  body.shape = MeshShape::Capsule;
  EXPECT_EQ(mech.getComponent<Renderer>().get(), &body);
  EXPECT_FALSE(mech.getComponent<MeshRenderer>()) << "a skinned renderer is not a mesh renderer";
}

TEST(Textures, SolidFillsEveryPixelWithTheColour) {
  // Channels are scaled by 255 and rounded: 0.5 gives 127.5 and so 128, and 0.25 gives 63.75 and
  // so 64.
  auto t = Texture::solid("siren", 3, 2, Color{1, 0.5f, 0, 0.25f});
  EXPECT_EQ(t->name, "siren");
  ASSERT_EQ(t->rgba.size(), 3u * 2u * 4u);
  for (size_t i = 0; i < t->rgba.size(); i += 4) {
    EXPECT_THAT(std::vector<uint8_t>(t->rgba.begin() + i, t->rgba.begin() + i + 4),
                ElementsAre(255, 128, 0, 64));
  }
  EXPECT_TRUE(Texture::solid("empty", 0, 0, Color::white())->rgba.empty());
  EXPECT_THROW(Texture::solid("bad", -1, 4, Color::white()), SceneError);
}

TEST(Sprites, MustLieInsideTheirTexture) {
  auto sheet = Texture::solid("icons", 64, 32, Color::white());
  // Touching the far edge is allowed, as 32 + 32 is 64, but 33 + 32 is 65 and one too many;
  // likewise 17 + 16 exceeds the height of 32. Empty rectangles pass. NaN has its own row because
  // every ordered comparison with it is false, so a test for values out of range would let it
  // through.
  const struct {
    SpriteRect rect;
    bool ok;
  } cases[] = {
      {{0, 0, 64, 32}, true},   {{32, 16, 32, 16}, true},          {{0, 0, 0, 0}, true},
      {{33, 0, 32, 16}, false}, {{0, 17, 8, 16}, false},           {{-1, 0, 8, 8}, false},
      {{0, 0, -8, 8}, false},   {{std::nanf(""), 0, 8, 8}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.rect.x << "," << c.rect.y << "," << c.rect.width << "," << c.rect.height);
    if (c.ok) {
      auto s = Sprite::create(sheet, c.rect, {0, 1});
      EXPECT_EQ(s->texture, sheet);
      EXPECT_EQ(s->rect.width, c.rect.width);
      EXPECT_EQ(s->pivot.y, 1.0f);
    } else {
      EXPECT_THROW(Sprite::create(sheet, c.rect), SceneError);
    }
  }
  EXPECT_THROW(Sprite::create(nullptr, {0, 0, 1, 1}), SceneError);
}

}  // namespace
}  // namespace pm::test
