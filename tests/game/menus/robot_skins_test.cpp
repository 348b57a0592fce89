/*
 * Checks how a stored skin number reaches the renderers of robot parts, first on parts built by
 * hand and then on the selection screen. In the first half a test stores the number under "Color",
 * builds a part and runs a frame, in which the part textures itself, so the number has to be
 * stored before the part is built. In the second half a press either reaches the parts directly or
 * waits for the reward dialog of the ad facade. Textures are compared by name, and "scene" is what
 * a material reads as while no skin has touched it.
 */
#include "menu_fixture.h"

namespace pm::test {
namespace {

// ---- the stored skin on mission parts

// A part as the mission scene has it: its own mesh and skinned renderers, a first child with a
// mesh renderer, under a parent of a given name.
struct PartShape {
  const char* name;
  const char* tag;
  const char* parent;
  bool ownMesh, ownSkinned, firstChild;
};

// Tells for each of the three renderers whether it wears the wanted texture. The defaulted
// comparison and the stream operator below let EXPECT_EQ compare a whole case at once and print it
// readably when it fails.
struct Painted {
  bool ownMesh, ownSkinned, firstChild;
  bool operator==(const Painted&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Painted& p) {
  return os << "{own mesh " << p.ownMesh << ", own skinned " << p.ownSkinned << ", first child "
            << p.firstChild << "}";
}

class SkinOnStart : public MenuRun {
 protected:
  // Builds the part in one build step, so its tag, child and renderers are in place before its
  // skin component starts. The frame run afterwards is what gives that component its start;
  // without it the materials would still read "scene".
  GameObject& build(const PartShape& s, size_t skinnedMaterials = 2) {
    GameObject* made = nullptr;
    engine.build([&] {
      ObjRef parent = s.parent ? engine.createObject(s.parent).ref() : ObjRef();
      GameObject& g = engine.createObject(s.name, parent);
      g.setTag(s.tag);
      if (s.firstChild)
        engine.createObject("Child", g.ref()).addComponent<MeshRenderer>().materials = {Material{}};
      if (s.ownMesh) g.addComponent<MeshRenderer>().materials = {Material{}};
      if (s.ownSkinned)
        g.addComponent<SkinnedMeshRenderer>().materials = std::vector<Material>(skinnedMaterials);
      g.addComponent<RobotTextureChange>().textures = skinTextures("t");
      made = &g;
    });
    frames(1);
    return *made;
  }
  // One material with another texture is enough for false. An empty material list counts as
  // painted, so the shapes above give each renderer at least one material.
  static bool painted(const Renderer& r, const std::string& tex) {
    for (const Material& m : r.materials) {
      if (textureOf(m) != tex) return false;
    }
    return true;
  }
  // A renderer the part does not have stays false, the same as one with another texture. The first
  // child is read without a check, so it must carry a mesh renderer, as build() gives it.
  Painted paintedWith(GameObject& g, const std::string& tex) {
    Painted p{false, false, false};
    if (auto r = g.getComponent<MeshRenderer>()) p.ownMesh = painted(*r, tex);
    if (auto r = g.getComponent<SkinnedMeshRenderer>()) p.ownSkinned = painted(*r, tex);
    if (g.childCount()) p.firstChild = painted(*g.child(0)->getComponent<MeshRenderer>(), tex);
    return p;
  }
};

TEST_F(SkinOnStart, EachMatchingTestTexturesItsRenderer) {
  struct Case {
    PartShape shape;
    Painted expected;
  };
  // The parts mostly carry all three renderers, so a false in the expected result means the
  // renderer was there and was left alone. "Body" under "Robot1", for example, changes its own
  // skinned renderer only, while "Plain" under "Robot" changes nothing.
  const Case cases[] = {
      {{"RobotCar", "Untagged", nullptr, true, true, true}, {false, false, true}},
      {{"Body", "Untagged", "Robot1", true, true, true}, {false, true, false}},
      {{"Gun", "RobotGun", nullptr, true, true, true}, {true, false, false}},
      {{"Rocket", "Missile", nullptr, true, true, true}, {false, false, true}},
      {{"Gun", "Gun1", nullptr, true, true, true}, {false, false, true}},
      {{"Gun", "Gun2", nullptr, true, true, true}, {false, false, true}},
      {{"Group001", "Untagged", nullptr, true, true, true}, {true, false, true}},
      {{"Plain", "Untagged", "Robot", true, true, true}, {false, false, false}},
      // Independent tests: every one that matches applies.
      {{"RobotCar", "RobotGun", "Robot1", true, true, true}, {true, true, true}},
      // A missing renderer leaves that test out and the others still run.
      {{"RobotCar", "RobotGun", nullptr, true, false, false}, {true, false, false}},
  };
  // Stored before the first part is built, since a part reads the number when it starts. Number 2
  // is why the loop looks for "t-2".
  engine.settings().setInt("Color", 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shape.name) + " tag " + c.shape.tag + " parent " +
                 (c.shape.parent ? c.shape.parent : "-"));
    GameObject& g = build(c.shape);
    EXPECT_EQ(paintedWith(g, "t-2"), c.expected);
  }
  // The last case lacks two renderers, so this also shows that such a part raises no scene error.
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(SkinOnStart, StoredSkinIsReadOnceAndAnUnknownOneChangesNothing) {
  const PartShape gun{"Gun", "RobotGun", nullptr, true, false, false};
  GameObject& first = build(gun);
  EXPECT_EQ(paintedWith(first, "t-0").ownMesh, true) << "no stored skin: skin 0";
  // The first part has already started with skin 0. Two more frames give it the chance to pick up
  // the 3, and it must still wear "t-0".
  engine.settings().setInt("Color", 3);
  frames(2);
  EXPECT_EQ(paintedWith(first, "t-0").ownMesh, true) << "a started part is not re-textured";
  EXPECT_EQ(paintedWith(build(gun), "t-3").ownMesh, true) << "a part started later wears the new skin";
  // There is no texture for 7 in the set, so the new part keeps the "scene" material it was built
  // with.
  engine.settings().setInt("Color", 7);
  EXPECT_EQ(paintedWith(build(gun), "scene").ownMesh, true);
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(SkinOnStart, SkinnedPartsGetAtMostEightyMaterials) {
  engine.settings().setInt("Color", 1);
  // Below, at and beyond the limit. With 85 materials, numbers 0 to 79 become "t-1" and 80 to 84
  // stay "scene"; the list itself keeps its length.
  for (size_t n : {3u, 80u, 85u}) {
    SCOPED_TRACE(n);
    GameObject& g = build({"Body", "Untagged", "Robot1", false, true, false}, n);
    const auto& mats = g.getComponent<SkinnedMeshRenderer>()->materials;
    ASSERT_EQ(mats.size(), n);
    for (size_t i = 0; i < n; ++i)
      EXPECT_EQ(textureOf(mats[i]), i < 80 ? "t-1" : "scene") << "material " << i;
  }
}

TEST_F(SkinOnStart, Group001GathersItsActiveDescendants) {
  engine.settings().setInt("Color", 1);
  std::vector<GameObject*> children;
  GameObject* hidden = nullptr;
  engine.build([&] {
    GameObject& group = engine.createObject("Group001");
    GameObject& mid = engine.createObject("Mid", group.ref());
    for (int i = 0; i < 5; ++i) {
      // Pieces 0 and 1 hang directly under the group and pieces 2 to 4 one level deeper under
      // "Mid", which has no renderer itself. Both depths must be textured.
      GameObject& c = engine.createObject("Piece" + std::to_string(i), i < 2 ? group.ref() : mid.ref());
      c.addComponent<MeshRenderer>().materials = {Material{}};
      children.push_back(&c);
    }
    // Created inactive, beside pieces that do get textured, so only its inactive state can be the
    // reason it is left out.
    hidden = &engine.createObject("Hidden", mid.ref(), false);
    hidden->addComponent<MeshRenderer>().materials = {Material{}};
    group.addComponent<RobotTextureChange>().textures = skinTextures("g");
  });
  frames(1);
  for (GameObject* c : children)
    EXPECT_EQ(textureOf(c->getComponent<MeshRenderer>()->materials[0]), "g-1") << c->name();
  EXPECT_EQ(textureOf(hidden->getComponent<MeshRenderer>()->materials[0]), "scene");
}

// ---- the selection screen

class SkinSelection : public MenuRun {
 protected:
  SkinSelection() { open("RobotSelection"); }
  HlsClass& buttons() { return *engine.findObjectOfType<HlsClass>(); }
  // Reads the first material only. A part with an empty list makes at() throw, which fails the
  // test instead of reading past the end.
  std::string tex(const char* name) {
    return textureOf(engine.find(name)->getComponent<Renderer>()->materials.at(0));
  }
  std::string bodyTex(size_t i) {
    return textureOf(engine.find("Robot/Body")->getComponent<SkinnedMeshRenderer>()->materials.at(i));
  }
  ObjRef dialog() { return AdEmpty::Instance->RewardDialog(); }
};

TEST_F(SkinSelection, SkinZeroIsFreeAndStoredAtOnce) {
  // A different number is stored first, so reading 0 afterwards proves a write and not just the
  // default of an absent key.
  engine.settings().setInt("Color", 3);
  buttons().changeTexture(0);
  EXPECT_FALSE(dialog()->activeSelf());
  EXPECT_EQ(engine.settings().getInt("Color"), 0);
  EXPECT_EQ(tex("Car"), "car-0");
  EXPECT_EQ(tex("Wheel"), "car-0");
  EXPECT_EQ(tex("Gun"), "body-0");
  EXPECT_EQ(bodyTex(2), "body-0") << "the skinned body of the part under \"Robot\"";
  EXPECT_EQ(textureOf(engine.find("Robot")->find("Body/Hidden")->getComponent<MeshRenderer>()->materials[0]),
            "scene")
      << "inactive descendants are left out";
  // No dialog and no ad request: skin 0 takes effect within the call itself.
  EXPECT_EQ(host->count("ADShowReward"), 0);
}

TEST_F(SkinSelection, PaidSkinIsAppliedOnlyAfterTheReward) {
  buttons().changeTexture(2);
  ASSERT_TRUE(dialog()->activeSelf());
  EXPECT_EQ(AdEmpty::Instance->DialogText()->text(), "观看广告可以\n永久解锁本皮肤");
  EXPECT_EQ(tex("Car"), "scene") << "nothing before the reward";
  // Yes only asks the host for the ad. The skin waits for the host's answer, which the test
  // delivers by hand below, so the key must still be absent in between.
  AdEmpty::Instance->Btn_Yes();
  EXPECT_EQ(host->count("ADShowReward"), 1);
  EXPECT_EQ(engine.settings().hasKey("Color"), false);
  AdEmpty::Instance->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(tex("Car"), "car-2");
  EXPECT_EQ(tex("Gun"), "body-2");
  EXPECT_EQ(bodyTex(0), "body-2");
  EXPECT_EQ(engine.settings().getInt("Color"), 2);
  // A repeated answer must find nothing left to run. The first reward wrote "Color" twice, once
  // per part; running the action again would raise the count to 4.
  AdEmpty::Instance->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(engine.transcript().count("setting", "Color"), 2)
      << "one write per part, and the action runs once";
}

TEST_F(SkinSelection, DeclinedOrFailedAdChangesNothing) {
  // With 1 stored and the materials at "scene", a write or a texture change on either path would
  // show. Skin 3 is turned down in the dialog, skin 2 is accepted and its ad then fails.
  engine.settings().setInt("Color", 1);
  buttons().changeTexture(3);
  AdEmpty::Instance->Btn_No();
  EXPECT_FALSE(dialog()->activeSelf());
  buttons().changeTexture(2);
  AdEmpty::Instance->Btn_Yes();
  AdEmpty::Instance->ReceiveRewardFromAndroid("fail");
  EXPECT_EQ(tex("Car"), "scene");
  EXPECT_EQ(bodyTex(0), "scene");
  EXPECT_EQ(engine.settings().getInt("Color"), 1);
}

TEST_F(SkinSelection, SkinWithoutATextureIsNeitherAppliedNorStored) {
  engine.settings().setInt("Color", 1);
  // Calls the part itself and not the buttons, so no dialog stands between the bad number and the
  // check. One number is too high and the other negative.
  RobotSelection& car = *engine.find("Car")->getComponent<RobotSelection>();
  for (int bad : {4, -1}) {
    car.changeTexture(bad);
    EXPECT_EQ(tex("Car"), "scene");
    EXPECT_EQ(engine.settings().getInt("Color"), 1);
  }
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

}  // namespace
}  // namespace pm::test
