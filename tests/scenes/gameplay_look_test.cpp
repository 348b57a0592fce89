// The city as the renderer is asked to paint it, read from the draw list of the mission's first
// frame: street paint on the ground, windows on the buildings, a landmark station, a police car
// that is more than a box.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "game/traffic/police_lights.h"
#include "game/traffic/s_pedestrain_controller.h"
#include "kits/shooter/character_damage.h"
#include "kits/vehicle/mobile_controls.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/draw_batches.h"
#include "platform/render/draw_list.h"
#include "platform/render/particles.h"
#include "platform/render/unfold.h"
#include "platform/render/walk_cycle.h"
#include "platform/ui/button.h"
#include "support/gameplay_fixture.h"

namespace pm::test {
namespace {

// Every test begins with mission 1 already started by SetUp. Tests that need traffic, walkers or
// enemies call startMission10, which starts mission 10 on the same engine and clears the objective
// panel. After that they drive time with play or single frames and look at the scene objects or at
// a freshly built draw list.
class GameplayLook : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    start(1);
  }
  // As a player starts it: the objective panel read and taken, the fade over, the car on the road.
  void startMission10() {
    start(10);
    play(2);
    ObjRef ok = engine.find("Objective/OK");
    ASSERT_TRUE(ok);
    // A failed ASSERT in this helper returns from the helper alone, so the calling test still runs
    // on with the panel open.
    ASSERT_TRUE(ok->getComponent<Button>()->click());
    play(3);
  }
  void play(double s) { seconds(s); }
  // Every object in the city, wherever the camera looks.
  std::vector<DrawItem> everything() {
    std::vector<DrawItem> items;
    for (const ObjRef& ref : engine.allObjects()) {
      Ref<Renderer> r = ref->getComponent<Renderer>();
      if (!r || !ref->activeInHierarchy() || !r->enabled()) continue;
      // These items are filled in by hand with a path and the first material only. Visibility,
      // lights and the object handle keep their defaults, so tests that need those must use
      // buildDrawList instead.
      DrawItem item;
      item.path = objectPath(*ref);
      item.material = r->materials.empty() ? Material{} : r->materials.front();
      items.push_back(item);
    }
    return items;
  }
};

TEST_F(GameplayLook, TheCityIsPaintedNotBlank) {
  std::set<float> heights;
  int facades = 0, street = 0, glowing = 0;
  for (const DrawItem& item : everything()) {
    const Material& m = item.material;
    if (item.path == "City/Building" || item.path == "City/PoliceStation") {
      EXPECT_EQ(m.surface, Surface::Facade) << item.path;
      ++facades;
      // The set keeps distinct values, so five towers of the same height would add just one entry
      // towards the five wanted below.
      heights.insert(m.pattern[1]);
    }
    if (item.path == "City/Road") {
      ++street;
      EXPECT_EQ(m.surface, Surface::Street);
      // Roads on the block lines, narrower than the gap between buildings.
      EXPECT_GT(m.pattern[0], 0);
      EXPECT_GT(m.pattern[2], m.pattern[1]);
    }
    // rfind with position 0 can match at the start only, which makes it a "begins with" test: a
    // glowing lamp on the car is left out of the count.
    if (m.surface == Surface::Glow && item.path.rfind("City/", 0) == 0) ++glowing;
  }
  // The count takes the police station together with the ordinary buildings, so changing the block
  // grid or leaving a block empty changes this number.
  EXPECT_EQ(facades, 64);
  EXPECT_GE(heights.size(), 5u) << "buildings of varied heights";
  EXPECT_EQ(street, 1);
  EXPECT_GE(glowing, 3) << "the station's sign, its roof lamps and the goal's pad";
}

TEST_F(GameplayLook, ThePoliceCarIsDrawnWithItsPartsFromBehind) {
  DrawList list = buildDrawList(engine, 1280, 720);
  std::set<std::string> drawn;
  // Occluded items are collected as well, so this proves that the parts are in the list, not that
  // nothing stands in front of them. The mission 10 test below skips occluded items.
  for (const DrawItem& item : list.items) drawn.insert(item.path);
  for (const char* part :
       {"Car/RobotCar/Mesh", "Car/Cabin", "Car/CarSoundon/LightBar", "Car/TailLamp", "City/Road"}) {
    EXPECT_TRUE(drawn.count(part)) << part << " is not in the first frame's draw list";
  }
}

TEST_F(GameplayLook, MissionTenCityAtItsStartIsDrawnWithItsShadowPass) {
  startMission10();
  DrawList list = buildDrawList(engine, 1280, 720);
  // Drawn under that path, or (the traffic, grouped by block) with that part in its path.
  auto firstDrawn = [&](const std::string& prefix) -> const DrawItem* {
    // A prefix that begins with a slash may match anywhere in the path; any other must match from
    // the start. So "/TrafficCar/" finds a car part below whatever block groups it, while
    // "Car/RobotCar" finds the player's car alone. The pointer returned points into list.items and
    // is good only while that list lives unchanged.
    for (const DrawItem& it : list.items) {
      bool match =
          prefix[0] == '/' ? it.path.find(prefix) != std::string::npos : it.path.rfind(prefix, 0) == 0;
      if (!it.occluded && match) return &it;
    }
    return nullptr;
  };
  for (const char* prefix : {"/TrafficCar/", "/Pedestrian/", "Car/RobotCar", "Car/Wheel_FL_Model",
                             "Car/Wheel_BR_Model", "Car/CarSoundon/LightBar", "City/Building", "City/Road"}) {
    EXPECT_TRUE(firstDrawn(prefix)) << prefix << " is not drawn at the mission's start";
  }
  const DrawItem* road = firstDrawn("City/Road");
  ASSERT_TRUE(road);
  EXPECT_EQ(road->material.surface, Surface::Street) << "lane lines and crossings are painted on the road";

  // The sun stands above the city, and its shadow pass takes the solid things round the car but
  // not the street they fall on.
  ASSERT_TRUE(list.sun.shadows);
  EXPECT_GT(list.sun.towards.y, 0.3f);
  std::set<std::string> casters;
  // Casters are indices into list.items, not items of their own, so the bound is asserted before
  // the index is used.
  for (size_t i : list.sun.casters) {
    ASSERT_LT(i, list.items.size());
    casters.insert(list.items[i].path);
  }
  for (const char* path : {"Car/RobotCar/Mesh", "Car/Cabin", "City/Building"}) {
    EXPECT_TRUE(casters.count(path)) << path << " casts no shadow";
  }
  EXPECT_FALSE(casters.count("City/Road"));
  EXPECT_FALSE(casters.count("City/StationSign")) << "a light throws no shadow";
}

TEST_F(GameplayLook, PoliceLightsLightTheRoadRedOrBlue) {
  startMission10();
  Ref<PoliceLights> siren = engine.find("Car/CarSoundon")->getComponent<PoliceLights>();
  ASSERT_TRUE(siren);
  // Which of the bar's lamps reach the road this frame: red, blue, or none.
  auto roadLitBy = [&] {
    std::set<std::string> colours;
    // The list is built anew on each call, so the answer is for the current frame. Each item names
    // its lights by index into list.lights, and the light's owner tells the bar's lamps apart from
    // street lamps, flashes and the like.
    DrawList list = buildDrawList(engine, 1280, 720);
    for (const DrawItem& it : list.items) {
      if (it.path != "City/Road") continue;
      for (size_t i : it.lights) {
        const DrawLight& l = list.lights.at(i);
        if (objectPath(*l.object).rfind("Car/CarSoundon/LightBar/", 0) != 0) continue;
        // Lamps are sorted by their stronger channel, so a lamp of red 1 and blue 0.2 counts as
        // red; equal channels would count as blue.
        colours.insert(l.color.r > l.color.b ? "red" : "blue");
      }
    }
    return colours;
  };
  siren->activeLight = false;
  play(0.2);
  EXPECT_TRUE(roadLitBy().empty()) << "the lamps are dark while the siren is off";

  siren->activeLight = true;
  std::set<std::string> seen;
  // The lamps alternate, so a single snapshot could catch one colour or neither. Colours are
  // gathered after every one of the 60 frames and compared as a set once the loop is over.
  for (int i = 0; i < 60; ++i) {
    engine.runFrame(Engine::kHeadlessFrame);
    for (const std::string& c : roadLitBy()) seen.insert(c);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"red", "blue"}))
      << "the flashing pattern lights the street in both colours";
}

// The angle between two rotations, in degrees.
float degreesBetween(Quat a, Quat b) {
  // For unit quaternions the dot product is the cosine of half the angle. Its absolute value is
  // taken because q and -q are the same rotation, and the clamp to 1 keeps rounding from giving
  // acos a value it answers with NaN. A quarter turn gives 0.7071, acos 0.7854, doubled 1.5708
  // radians, which is 90 degrees.
  float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2 * std::acos(std::min(d, 1.0f)) * 57.2958f;
}

TEST_F(GameplayLook, AMissileOnACarFlashesBurstsIntoFireThrowsDebrisAndTossesTheWreck) {
  startMission10();
  DrawList list = buildDrawList(engine, 1280, 720);
  ObjRef car;
  for (const DrawItem& it : list.items) {
    // With no break the last visible match wins. The drawn part may sit several levels below the
    // car, so its parent is just the start of the climb to the object named TrafficCar.
    if (!it.occluded && it.path.find("/TrafficCar/") != std::string::npos) car = it.object->parent();
  }
  ASSERT_TRUE(car) << "a traffic car in view";
  while (car && car->name() != "TrafficCar") car = car->parent();
  ASSERT_TRUE(car);
  const Vec3 carAt = car->position();
  // The rocket's contact is delivered by hand, so the hit does not depend on the rocket's flight
  // or on where the traffic drives next.
  ObjRef rocket = engine.spawn(Template{"Rocket"}, carAt + Vec3{0, 1, -3});
  engine.deliverTrigger(*rocket, TriggerPhase::Enter, Contact{car, {}, carAt});
  ObjRef boom = engine.find("123");
  ASSERT_TRUE(boom);
  Ref<Particles> fx = boom->getComponent<Particles>();
  ASSERT_TRUE(fx);
  EXPECT_FLOAT_EQ(fx->lifetime, 4) << "as long as the missile's script keeps the explosion";
  // Each puff is a draw item of its own under the same path, so the count of equal paths is the
  // number of particles drawn at this moment. The list is rebuilt on every call.
  auto drawn = [&](const std::string& part) {
    int n = 0;
    for (const DrawItem& it : buildDrawList(engine, 1280, 720).items) n += it.path == part;
    return n;
  };
  auto lit = [&] {
    for (const DrawLight& l : buildDrawList(engine, 1280, 720).lights) {
      if (l.object == boom->find("Flash")) return true;
    }
    return false;
  };
  ObjRef wreck = engine.find("Wreck");
  ASSERT_TRUE(wreck) << "the car's wreck is thrown by the blast";
  EXPECT_FALSE(wreck->compareTag("traffic")) << "the wreck is not traffic: the car itself is gone";
  EXPECT_TRUE(wreck->find("CarBody")) << "it looks like the car that was hit";
  // Taken before any frame runs, so it is the wreck's rotation at the moment of the blast and the
  // base for the spin check.
  const Quat wreckTurn = wreck->rotation();

  engine.runFrame(Engine::kHeadlessFrame);
  EXPECT_FALSE(car.alive()) << "the car goes as before";
  EXPECT_EQ(drawn("123/Flash"), 1) << "the flash";
  EXPECT_TRUE(lit()) << "the flash lights the street round it";
  const int firstFire = drawn("123/Fire");
  EXPECT_GE(firstFire, 1);
  EXPECT_LT(firstFire, 25) << "the fireball's puffs are let out over a tenth of a second, not at once";
  EXPECT_GE(drawn("123/Debris"), 1);
  EXPECT_EQ(drawn("123/Scorch"), 1);
  ObjRef fire = boom->find("Fire"), debris = boom->find("Debris"), smoke = boom->find("Smoke");
  ASSERT_TRUE(fire && debris && smoke);
  // The handles found above each follow one particle for the rest of the test. Position, scale and
  // colour are copied now because the later checks compare the same particle with its state after
  // the first frame.
  const Vec3 debrisAt = debris->position();
  const float fireScale = fire->localScale().x;
  const Color fireHot = fire->getComponent<Renderer>()->material().color;

  play(0.12);
  EXPECT_GE(drawn("123/Fire"), 45) << "about fifty puffs in the fireball";
  EXPECT_EQ(drawn("123/Flash"), 0) << "the flash is over after a tenth of a second";
  EXPECT_FALSE(lit());
  // The fireball's runs: its fifty puffs are instances of a few draws, not fifty.
  int fireRuns = 0;
  DrawList now = buildDrawList(engine, 1280, 720);
  // Batches hold indices into now.items, so the list must outlive the loop. A batch counts once
  // however many puffs it holds: fifty puffs in three batches give three.
  for (const DrawBatch& b : batchScene(now, false)) {
    bool fiery = false;
    for (size_t i : b.items) fiery = fiery || now.items[i].path == "123/Fire";
    fireRuns += fiery;
  }
  EXPECT_LE(fireRuns, 8);
  EXPECT_GT(wreck->position().y, carAt.y + 0.5f) << "tossed up";
  EXPECT_GT(degreesBetween(wreck->rotation(), wreckTurn), 10) << "and spun";

  play(0.5);
  EXPECT_GT(fire->localScale().x, 2 * fireScale) << "the fireball swells";
  const Color cooler = fire->getComponent<Renderer>()->material().color;
  // Green and blue are summed because cooling fire loses these while red stays: white has 2.0, an
  // orange of (1, 0.5, 0) has 0.5, a drop well past the 0.5 asked for.
  EXPECT_LT(cooler.g + cooler.b, fireHot.g + fireHot.b - 0.5f) << "from white-hot to orange and soot";
  EXPECT_GT(drawn("123/Smoke"), 0);
  // The smoke's baseline is taken here, after it has begun to be drawn, and the next 0.9 seconds
  // are measured against it.
  const float smokeY = smoke->position().y, smokeScale = smoke->localScale().x;

  play(0.9);
  EXPECT_EQ(drawn("123/Fire"), 0) << "the fireball is gone in about a second";
  EXPECT_GT((debris->position() - debrisAt).length(), 2) << "debris is thrown out";
  EXPECT_GT(smoke->position().y, smokeY + 1) << "smoke rises";
  EXPECT_GT(smoke->localScale().x, 1.3f * smokeScale) << "and billows";
  EXPECT_TRUE(engine.find("Flames")) << "the wreck burns";

  play(0.6);
  const Vec3 lying = debris->position();
  play(0.3);
  EXPECT_LT(lying.y, 0.2f) << "debris comes down on the street";
  EXPECT_LT((debris->position() - lying).length(), 1e-3f) << "and lies there";
  ASSERT_TRUE(wreck.alive());
  EXPECT_LT(wreck->position().y, carAt.y + 1.5f) << "the wreck is down again";

  play(0.6);
  ASSERT_TRUE(boom.alive());
  EXPECT_LT(smoke->getComponent<Renderer>()->material().color.a, 0.3f) << "the smoke thins before the end";
  EXPECT_LT(boom->find("Scorch")->getComponent<Renderer>()->material().color.a, 0.8f) << "the scorch fades";
  // After the first frame 0.12 + 0.5 + 0.9 + 0.6 + 0.3 + 0.6 = 3.02 seconds have been played, so
  // the explosion was still alive above. These 1.1 seconds bring it to 4.12, just past its
  // lifetime of 4. Changing any earlier wait shifts both checks.
  play(1.1);
  EXPECT_FALSE(boom.alive());
  for (const DrawItem& it : buildDrawList(engine, 1280, 720).items)
    EXPECT_NE(it.path.rfind("123", 0), 0u) << "nothing of the explosion is left after its lifetime";
  play(4.2);
  EXPECT_FALSE(wreck.alive()) << "the wreck is cleared after burning";
}

TEST_F(GameplayLook, WheelsSpinWithSpeedAndOnlyTheFrontPairSteers) {
  startMission10();
  Ref<MobileControls> controls = engine.find("Car")->getComponent<MobileControls>();
  ASSERT_TRUE(controls);
  ObjRef front = engine.find("Car/Wheel_FL_Model"), back = engine.find("Car/Wheel_BL_Model");
  ASSERT_TRUE(front && back && front->find("Tyre"));
  // Multiplying by the inverse of the car's rotation leaves the wheel's turn relative to the body,
  // so the car's own heading is not mistaken for steering or rolling.
  auto inCar = [&](const ObjRef& w) { return engine.find("Car")->rotation().conjugate() * w->rotation(); };
  Quat still = inCar(back);
  play(0.5);
  EXPECT_LT(degreesBetween(inCar(back), still), 1) << "a standing car's wheels stand still";

  controls->GasDown();
  play(1.5);
  // degreesBetween folds every turn into 0 to 180 degrees, so a whole revolution would read as
  // none; the wheel is compared over a short 0.1 seconds.
  Quat rolling = inCar(back);
  play(0.1);
  EXPECT_GT(degreesBetween(inCar(back), rolling), 5) << "the wheels turn as the car moves";

  controls->RightDown();
  play(0.5);
  // The axle stays put while a wheel spins; steering turns it away from the car's side axis.
  Vec3 f = inCar(front).right(), b = inCar(back).right();
  // Straight wheels have an axle along the car's x axis, with z at 0. A z of 0.1 is a steering
  // angle of about 6 degrees, and the 0.02 allowed to the back wheel is about 1 degree.
  EXPECT_GT(std::abs(f.z), 0.1f) << "the front pair turns with the steering";
  EXPECT_LT(std::abs(b.z), 0.02f) << "the back pair keeps straight";
  controls->RightUp();
  controls->GasUp();
}

TEST_F(GameplayLook, WalkersSwingTheirLegsOppositeAndStandStillWhenStopped) {
  startMission10();
  // The one nearest the eye: limbs only swing where they can be seen.
  const Camera* eye = frameCamera(engine);
  ASSERT_TRUE(eye);
  Ref<WalkCycle> walker;
  float nearest = 1e9f;
  for (const ObjRef& ref : engine.allObjects()) {
    // Inactive walkers are passed over, and the distance is taken from the camera of the current
    // frame, so the choice depends on where the car stands after startMission10.
    if (ref->name() != "Pedestrian" || !ref->activeInHierarchy()) continue;
    const float d = (ref->position() - eye->gameObject().position()).length();
    if (d < nearest) {
      nearest = d;
      walker = ref->getComponent<WalkCycle>();
    }
  }
  ASSERT_TRUE(walker);
  GameObject& figure = walker->gameObject();
  ObjRef left = figure.find("HipL"), right = figure.find("HipR");
  ASSERT_TRUE(left && right && left->find("Leg"));
  // The hip's rotation is applied to a vector pointing down the leg; its z is the sine of the
  // swing, so 30 degrees forward gives 0.5 and 30 degrees back gives -0.5.
  auto pitch = [](const ObjRef& hip) { return hip->localRotation().rotate({0, -1, 0}).z; };  // + forward
  // Led along at a walking pace, whatever its own path would have it do.
  Vec3 at = figure.position();
  bool opposite = false;
  for (int i = 0; i < 60; ++i) {
    // At 1.2 m/s and 60 steps a second the figure moves 0.02 m a frame. The position is set from
    // the test's own running point, so whatever its controller did in the last frame is
    // overwritten.
    at += figure.forward() * (1.2f / 60);
    figure.setPosition(at);
    engine.runFrame(Engine::kHeadlessFrame);
    // The product is negative only when the legs are on opposite sides; 0.2 forward and 0.2 back
    // give -0.04. One such frame is enough, since the legs pass each other twice in a stride.
    opposite = opposite || (pitch(left) * pitch(right) < -0.04f);
  }
  EXPECT_GT(walker->speed(), 0.8f);
  EXPECT_TRUE(opposite) << "a walking figure strides, one leg forward and one back";

  // Held in place (as when it waits or is stopped), the stride dies down to a slight sway.
  figure.getComponent<S_PedestrainController>()->setEnabled(false);
  // Velocity is zeroed and the position pinned before every frame, otherwise leftover motion would
  // keep the measured speed up. The 60 frames give the stride time to die down.
  for (int i = 0; i < 60; ++i) {
    figure.getComponent<Rigidbody>()->setVelocity({});
    figure.setPosition(at);
    engine.runFrame(Engine::kHeadlessFrame);
  }
  EXPECT_LT(walker->speed(), 0.1f);
  EXPECT_LT(std::abs(pitch(left)), 0.1f);
}

TEST_F(GameplayLook, AKnockedDownWalkerTopplesOverInItsOwnClothesAndLiesOnTheStreet) {
  startMission10();
  ObjRef walker;
  for (const ObjRef& ref : engine.allObjects()) {
    if (ref->name() == "Pedestrian" && ref->activeInHierarchy()) walker = ref;
    if (walker) break;
  }
  ASSERT_TRUE(walker);
  // The shirt colour and the position must be read before the collision, because the walker is
  // gone as soon as it is delivered.
  const Color shirt = walker->find("Figure")->getComponent<Renderer>()->material().color;
  const Vec3 at = walker->position();
  // The police car runs into it going towards -z.
  engine.deliverCollision(*walker, Collision{engine.find("Car"), {}, at + Vec3{0, 1, 0}, {0, 0, 8}});
  // No frame has run since the collision, so the walker must be replaced by the doll within the
  // delivery itself.
  ASSERT_FALSE(walker.alive());
  ObjRef doll = engine.find("Ragdoll");
  ASSERT_TRUE(doll);
  ObjRef figure = doll->find("Fallen");
  ASSERT_TRUE(figure && figure->find("Figure") && figure->find("HipL/Leg"));
  EXPECT_EQ(figure->find("Figure")->getComponent<Renderer>()->material().color, shirt) << "the same person";
  // The y of the figure's up vector is the cosine of its lean: 1 is upright and 0 is flat. The
  // later bounds of 0.95 and 0.3 stand for leans of about 18 and 73 degrees.
  EXPECT_GT(figure->up().y, 0.99f) << "it is hit standing";

  play(0.2);
  EXPECT_TRUE(figure->up().y < 0.95f && figure->up().y > 0.3f) << "half-way down: " << figure->up().y;
  play(0.3);
  EXPECT_LT(std::abs(figure->up().y), 0.1f) << "lying";
  // The up vector runs from feet to head, so a z near -1 means that the head points along -z, the
  // way the car was going.
  EXPECT_LT(figure->up().z, -0.99f) << "head first the way the car pushed it";
  const Vec3 head = figure->find("Head")->position();
  EXPECT_LT(head.y, 0.6f);
  EXPECT_GT(head.y, 0.05f) << "on the street, not in it";
  EXPECT_LT(distance(figure->find("Figure")->position(), doll->position() + Vec3{0, 0.2f, 0}), 0.6f)
      << "over the doll's body";
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(GameplayLook, AnEnemyFlashesWhiteForATenthOfASecondWhenHit) {
  startMission10();
  Ref<CharacterDamage> enemy;
  for (const ObjRef& ref : engine.allObjects()) {
    if (ref->name() == "RobotNPC" && ref->activeInHierarchy()) enemy = ref->getComponent<CharacterDamage>();
    if (enemy) break;
  }
  ASSERT_TRUE(enemy);
  ObjRef armour = enemy->gameObject().find("Body/HitZone/Armour"),
         head = enemy->gameObject().find("Body/Head");
  ASSERT_TRUE(armour && head);
  auto colour = [](const ObjRef& g) { return g->getComponent<Renderer>()->material().color; };
  // Armour and head have different colours of their own, so both are remembered before the hit to
  // show that each gets its own back.
  const Color red = colour(armour), dark = colour(head);
  enemy->ApplyDamage(10);
  engine.runFrame(Engine::kHeadlessFrame);
  EXPECT_EQ(colour(armour), Color::white());
  EXPECT_EQ(colour(head), Color::white());
  play(0.05);
  EXPECT_EQ(colour(armour), Color::white()) << "still within the tenth of a second";
  // The flash has now lasted one frame plus 0.15 seconds, past its tenth of a second; the check
  // before came at one frame plus 0.05.
  play(0.1);
  EXPECT_EQ(colour(armour), red);
  EXPECT_EQ(colour(head), dark);
}

TEST_F(GameplayLook, TheTransformingModelsUnfoldTheCarIntoTheRobotAndFoldItBack) {
  startMission10();
  // The height and the length of what a model's parts cover, in its own axes.
  auto extent = [](GameObject& model) {
    // The bounds start inside out, so the first part sets them all. Only direct children with a
    // renderer count, and each is taken as an unrotated box as large as its scale: a part at
    // height 1 with scale 0.5 covers 0.75 to 1.25.
    float y0 = 1e9f, y1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
    for (long long i = 0; i < static_cast<long long>(model.childCount()); ++i) {
      GameObject& p = *model.child(i);
      if (!p.getComponent<Renderer>()) continue;
      Vec3 at = p.localPosition(), half = p.localScale() * 0.5f;
      y0 = std::min(y0, at.y - half.y), y1 = std::max(y1, at.y + half.y);
      z0 = std::min(z0, at.z - half.z), z1 = std::max(z1, at.z + half.z);
    }
    return std::pair{y1 - y0, z1 - z0};
  };
  struct Case {
    const char* model;
    bool startsAsCar;
  };
  for (Case c : {Case{"CarRobot", true}, Case{"robot", false}}) {
    SCOPED_TRACE(c.model);
    ObjRef model;  // switched off until a transformation: find() does not see it
    for (const ObjRef& ref : engine.allObjects()) {
      // Only an object without a parent is accepted, so a child of the same name inside another
      // model is not picked.
      if (ref->name() == c.model && !ref->parent()) model = ref;
    }
    ASSERT_TRUE(model);
    model->setActive(true);
    // One frame runs after switching on before the starting shape is measured. The shape is then
    // read again after 1 second, about half-way, and after 2.05, when the change must be complete.
    engine.runFrame(Engine::kHeadlessFrame);
    auto [h0, l0] = extent(*model);
    play(1);
    const float h1 = extent(*model).first;
    play(1.05);
    auto [h2, l2] = extent(*model);
    // CarRobot starts as the car, so its car size is the first measurement; robot folds the other
    // way, so its car size is the last. The same checks then serve both directions.
    auto [carH, carL] = c.startsAsCar ? std::pair{h0, l0} : std::pair{h2, l2};
    auto [robotH, robotL] = c.startsAsCar ? std::pair{h2, l2} : std::pair{h0, l0};
    EXPECT_NEAR(carL, 4.4f, 0.2f);
    EXPECT_LT(carH, carL) << "a car is long and low";
    EXPECT_NEAR(robotH, 3, 0.2f);
    EXPECT_GT(robotH, 2 * robotL) << "a robot stands tall";
    EXPECT_TRUE(std::abs(h1 - h0) > 0.2f && std::abs(h1 - h2) > 0.2f) << "half-way it is neither: " << h1;
    model->setActive(false);
  }
}

}  // namespace
}  // namespace pm::test
