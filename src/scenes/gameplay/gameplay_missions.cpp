// The missions of the catalogue: start markers, mission groups with their countdowns, and the
// enemy groups.
#include <algorithm>
#include <cmath>

#include "avatar/projectiles.h"
#include "mission/enemy_waves.h"
#include "mission/mission_catalogue.h"
#include "mission/timer.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/minimap/goal_arrow.h"
#include "platform/minimap/minimap.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_mesh_agent.h"
#include "platform/render/mesh_renderer.h"
#include "platform/shooter/armour.h"
#include "platform/shooter/break_up.h"
#include "platform/shooter/character_damage.h"
#include "platform/shooter/enemy_ai.h"
#include "platform/shooter/hit_flash.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_placement.h"
#include "platform/ui/ui_style.h"
#include "scenes/gameplay/gameplay_parts.h"

namespace pm::gameplay {

namespace {
Vec3 alongStreets(Vec3 from, Vec3 to);
Vec3 withinStreets(Vec3 from, Vec3 to);
// An enemy robot: root "RobotNPC" > "Body" > one "HitZone" as tall as the robot, with a first
// child that falls off when the robot is run over. One zone, so a robot the car runs into counts
// one kill, not one per zone it touched. Armour plates ("BulletCollide" triggers) cover the
// zone's front: the chest plate, which slides up while the robot winds up to fire, and the skirt
// below it; a heavy robot has plates on its sides as well. Its back is always open.
GameObject& enemy(Engine& e, ObjRef group, Vec3 at, ObjRef car, const MissionRow& row, EnemyKind kind,
                  const std::shared_ptr<AudioClip>& fire, const std::shared_ptr<AudioClip>& charge,
                  const std::shared_ptr<AudioClip>& ping) {
  GameObject& root = e.createObject("RobotNPC", group);
  root.setPosition(at);
  NavMeshAgent& agent = root.addComponent<NavMeshAgent>();
  agent.speed = kind == EnemyKind::Fast ? 6 : kind == EnemyKind::Heavy ? 2.2f : 3;
  agent.stoppingDistance = 2;
  root.addComponent<Animator>().setEnabled(false);
  EnemyAI& ai = root.addComponent<EnemyAI>();
  ai.Shot = Template{"EnemyShot"};
  ai.attackSound = fire;
  ai.windUpSound = charge;
  ai.grace = row.grace;
  ai.windUp = row.windUp * (kind == EnemyKind::Heavy ? 0.75f : 1.0f);
  ai.maxShooters = row.maxShooters;
  ai.cooldown = row.cooldown;
  ai.shotDamage = row.shotDamage;
  ai.seekRange = 400;  // across the city: nobody waits for the player to come
  ai.route = alongStreets;
  ai.reach = withinStreets;
  ai.takesCover = true;  // round a corner between shots, where there is one
  root.addComponent<AudioSource>();
  MinimapBlip& blip = root.addComponent<MinimapBlip>();
  blip.color = Color::red();
  blip.goal = true;  // the enemies are what the fights are about
  root.addComponent<CharacterDamage>().Ragdoll = Template{"EnemyRagdoll"};
  root.addComponent<HitFlash>().duration = 0.07f;
  BreakUp& breakUp = root.addComponent<BreakUp>();
  breakUp.hitStop = 0.06f;
  breakUp.blast = Template{"RobotBlast"};
  GameObject& body = e.createObject("Body", root.ref());
  GameObject& zone = e.createObject("HitZone", body.ref());
  zone.setTag("Flesh");
  zone.setLocalPosition({0, 1.6f, 0});
  zone.addComponent<BoxCollider>().setSize({1.2f, 2.4f, 1.2f});
  zone.addComponent<NewBehaviourScript>().Car = car;
  // Hunched, bulky and red, with an orange eye: never mistaken for the player's robot. The core
  // is the red chest; the plates over it are a paler steel.
  const Color red{0.784f, 0.212f, 0.180f, 1}, dark{0.169f, 0.184f, 0.212f, 1}, steel{0.55f, 0.52f, 0.5f, 1};
  auto piece = [&e](const char* name, ObjRef parent, Vec3 at, Vec3 size, Color color,
                    Surface surface = Surface::Plain) {
    return &makeShape(e, name, parent, MeshShape::Box, size, color, at, {}, surface);
  };
  piece("Armour", zone.ref(), {0, 0.15f, 0.05f}, {1.1f, 1.0f, 1.0f}, red);
  piece("Head", body.ref(), {0, 2.25f, 0.25f}, {0.62f, 0.42f, 0.55f}, dark);
  piece("Hips", body.ref(), {0, 1.05f, 0}, {0.95f, 0.3f, 0.7f}, dark);
  for (float side : {-1.0f, 1.0f}) {
    piece("Leg", body.ref(), {side * 0.33f, 0.48f, 0}, {0.4f, 0.96f, 0.5f}, dark);
    piece("Shoulder", body.ref(), {side * 0.86f, 2.05f, 0.05f}, {0.5f, 0.4f, 0.6f}, red);
    piece("Arm", body.ref(), {side * 0.86f, 1.45f, 0.15f}, {0.32f, 0.9f, 0.38f}, dark);
  }
  piece("Cannon", body.ref(), {0.86f, 1.05f, 0.45f}, {0.24f, 0.24f, 0.7f}, dark);

  Armour& armour = root.addComponent<Armour>();
  armour.spark = Template{"Flare"};
  armour.ping = ping;
  armour.body = body.ref();
  auto plate = [&](const char* name, Vec3 at, Vec3 size) {
    GameObject* p = piece(name, body.ref(), at, size, steel);
    p->setTag("BulletCollide");
    BoxCollider& box = p->addComponent<BoxCollider>();
    box.setSize(size);
    box.setTrigger(true);
    armour.plates.push_back(p->ref());
    return p;
  };
  // Together they cover the hit zone's front from its top (2.8 m) to its foot (0.4 m).
  GameObject* chest = plate("ChestPlate", {0, 2.15f, 0.72f}, {1.3f, 1.3f, 0.2f});
  armour.chest = chest->ref();
  // The eye glow on the front, so a player sees which way it aims.
  piece("EyeGlow", chest->ref(), {0, 0.45f, 0.11f}, {0.46f, 0.1f, 0.04f}, {1, 0.541f, 0.122f, 1},
        Surface::Glow);
  plate("Skirt", {0, 0.95f, 0.72f}, {1.3f, 1.1f, 0.2f});
  if (kind == EnemyKind::Heavy) {
    for (float side : {-1.0f, 1.0f}) plate("SidePlate", {side * 0.72f, 1.6f, 0.1f}, {0.2f, 2.4f, 1.1f});
  }
  // What shows while the chest is open: the core glowing hot.
  GameObject* glow = piece("CoreGlow", body.ref(), {0, 2.1f, 0.62f}, {0.9f, 0.8f, 0.05f}, {1, 0.75f, 0.3f, 1},
                           Surface::Glow);
  glow->setActive(false);
  armour.glow = glow->ref();
  return root;
}

// The next point on the way along the streets from `from` to `to`: the crossing ahead on the
// street it stands in, then crossing by crossing, the longer way first. The streets run along the
// block grid's lines and are as wide as the gap between the buildings.
Vec3 alongStreets(Vec3 from, Vec3 to) {
  const float half = (kBlock - kBuilding) / 2;
  auto line = [](float v) { return std::round(v / kBlock) * kBlock; };
  auto clampCity = [](float v) { return std::clamp(v, 0.0f, kBlocks * kBlock); };
  const float cx = line(from.x), cz = line(from.z);
  const bool alongZ = std::abs(from.x - cx) < half, alongX = std::abs(from.z - cz) < half;
  // Anywhere on a crossing, not only at its middle: at the edge of a small middle a robot took
  // turns stepping in (and heading on) and out (and heading back).
  if (alongZ && alongX) {
    const float dx = to.x - cx, dz = to.z - cz;
    if (std::abs(dx) > std::abs(dz)) return {clampCity(cx + (dx > 0 ? kBlock : -kBlock)), from.y, cz};
    return {cx, from.y, clampCity(cz + (dz > 0 ? kBlock : -kBlock))};
  }
  // Between two crossings: towards the one on the shorter way there and on. The way is the same
  // length seen from either end, so a robot and its quarry on parallel streets head for the same
  // crossing instead of each turning back and forth as they pass level with each other.
  auto via = [](float from, float to) {
    const float below = std::floor(from / kBlock) * kBlock, above = below + kBlock;
    return (above - from) + std::abs(above - to) < (from - below) + std::abs(to - below) ? above : below;
  };
  if (alongZ) return {cx, from.y, std::abs(to.x - cx) < half ? to.z : via(from.z, to.z)};
  if (alongX) return {std::abs(to.z - cz) < half ? to.x : via(from.x, to.x), from.y, cz};
  return {cx, from.y, cz};
}

// The point nearest `to` that a straight walk from `from` reaches without entering a block: on the
// street `from` stands in (at a crossing, on either street), a robot's width clear of the walls.
// A street is a straight band, so any two points in it see each other.
Vec3 withinStreets(Vec3 from, Vec3 to) {
  const float half = (kBlock - kBuilding) / 2, clear = half - 1.5f;
  auto line = [](float v) { return std::round(v / kBlock) * kBlock; };
  const float cx = line(from.x), cz = line(from.z);
  const bool alongZ = std::abs(from.x - cx) < half, alongX = std::abs(from.z - cz) < half;
  const float span = kBlocks * kBlock;
  to = {std::clamp(to.x, -clear, span + clear), to.y, std::clamp(to.z, -clear, span + clear)};
  if ((alongZ && std::abs(to.x - cx) <= clear) || (alongX && std::abs(to.z - cz) <= clear)) return to;
  Vec3 inZ{std::clamp(to.x, cx - clear, cx + clear), to.y, to.z};
  Vec3 inX{to.x, to.y, std::clamp(to.z, cz - clear, cz + clear)};
  if (alongZ && alongX) return distance(inZ, to) <= distance(inX, to) ? inZ : inX;
  if (alongZ) return inZ;
  if (alongX) return inX;
  // Off the streets (put there): out onto the nearest street, the shortest way.
  Vec3 outZ{std::clamp(from.x, cx - clear, cx + clear), to.y, from.z};
  Vec3 outX{from.x, to.y, std::clamp(from.z, cz - clear, cz + clear)};
  return distance(outZ, from) <= distance(outX, from) ? outZ : outX;
}

// A spot's place in the city: mirrored across the start's street when it would stand outside it.
Vec3 inCity(Vec3 start, Vec3 offset) {
  const float edge = kBlocks * kBlock + 6;
  Vec3 at = start + offset;
  if (at.x < -6 || at.x > edge) at.x = start.x - offset.x;
  if (at.z > edge) at.z = start.z - (offset.z - 40);
  return at;
}
}  // namespace

void buildMissions(Engine& e, Built& b, const Sounds& sounds) {
  LevelManagers& lm = *b.lm;
  lm.Car = b.car;
  lm.Carcam = b.carcam;
  lm.CarSoundon = b.car->find("CarSoundon");
  GameObject& all = e.createObject("Missions");
  const auto fire = AudioClip::create("EnemyShot", 0.25);     // what the enemies' attacks sound like
  const auto charge = AudioClip::create("EnemyCharge", 0.6);  // a wind-up's rising whine
  const MissionCatalogue& catalogue = missions(e);
  for (int n = 1; n <= catalogue.count(); ++n) {
    const MissionRow& row = catalogue.row(n);
    // Start on the roads of the city's first row, heading along +z.
    GameObject& start = e.createObject("Level_Start_Point" + std::to_string(n), all.ref());
    start.setPosition(crossing(n % kBlocks, 1) + Vec3{0, 1.2f, 0});
    lm.Level_Start_Point.push_back(start.ref());

    GameObject& group = e.createObject("Mission" + std::to_string(n), all.ref(), false);
    GameObject& countdown = e.createObject("Countdown", group.ref());
    countdown.setTag("LevelL");
    Timer& timer = countdown.addComponent<Timer>();
    timer.Minutes = row.timeLimit.minutes;
    timer.Seconds = row.timeLimit.seconds;
    GameObject& timerText = e.createObject("TimerText", countdown.ref());
    timerText.addComponent<UiPlacement>().at(0.5f, 0, 240, 48, 0, 20);
    timerText.addComponent<UiStyle>().role = UiRole::Readout;
    timer.TimerText = timerText.addComponent<Text>().self<Text>();
    lm.Levels.push_back(group.ref());
    if (n == 1) {
      // The way to the station, on the view itself: the minimap alone is easy to miss.
      GoalArrow& arrow = e.createObject("GoalArrow", group.ref()).addComponent<GoalArrow>();
      arrow.goal = b.city->find("L1_Complete");
      arrow.map = b.minimap->getComponent<Minimap>();
    }

    if (!row.enemies.empty()) {
      GameObject& enemies = e.createObject(MissionCatalogue::enemyGroupName(n), all.ref(), false);
      lm.setEnemyGroup(n, enemies.ref());
      EnemyWaves* waves = nullptr;
      for (const EnemySpot& spot : row.enemies) {
        GameObject& robot = enemy(e, enemies.ref(), inCity(start.position(), spot.offset), b.car, row,
                                  spot.kind, fire, charge, sounds.armourPing);
        if (spot.afterKills <= 0) continue;
        if (!waves) waves = &enemies.addComponent<EnemyWaves>();
        robot.setActive(false);
        waves->waiting.push_back({robot.ref(), spot.afterKills});
      }
    }
  }
}

}  // namespace pm::gameplay
