// The missions of the catalogue: start markers, mission groups with their countdowns, and the
// enemy groups.
#include "avatar/projectiles.h"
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
// An enemy robot: root "RobotNPC" > "Body" > one "HitZone" as tall as the robot, with a first
// child that falls off when the robot is run over. One zone, so a robot the car runs into counts
// one kill, not one per zone it touched.
void enemy(Engine& e, ObjRef group, Vec3 at, ObjRef car, const std::shared_ptr<AudioClip>& fire) {
  GameObject& root = e.createObject("RobotNPC", group);
  root.setPosition(at);
  NavMeshAgent& agent = root.addComponent<NavMeshAgent>();
  agent.speed = 3;
  agent.stoppingDistance = 2;
  root.addComponent<Animator>().setEnabled(false);
  EnemyAI& ai = root.addComponent<EnemyAI>();
  ai.Shot = Template{"EnemyShot"};
  ai.attackSound = fire;
  root.addComponent<AudioSource>();
  MinimapBlip& blip = root.addComponent<MinimapBlip>();
  blip.color = Color::red();
  blip.goal = true;  // the enemies are what the fights are about
  root.addComponent<CharacterDamage>().Ragdoll = Template{"EnemyRagdoll"};
  root.addComponent<HitFlash>();
  root.addComponent<BreakUp>();
  GameObject& body = e.createObject("Body", root.ref());
  GameObject& zone = e.createObject("HitZone", body.ref());
  zone.setTag("Flesh");
  zone.setLocalPosition({0, 1.6f, 0});
  const Vec3 size{1.2f, 2.4f, 1.2f};
  zone.addComponent<BoxCollider>().setSize(size);
  zone.addComponent<NewBehaviourScript>().Car = car;
  // Hunched, bulky and red, with an orange eye: never mistaken for the player's robot. The armour
  // is the chest; the rest hangs on the body.
  const Color red{0.784f, 0.212f, 0.180f, 1}, dark{0.169f, 0.184f, 0.212f, 1};
  auto piece = [&e](const char* name, ObjRef parent, Vec3 at, Vec3 size, Color color,
                    Surface surface = Surface::Plain) {
    return &makeShape(e, name, parent, MeshShape::Box, size, color, at, {}, surface);
  };
  GameObject* armour = piece("Armour", zone.ref(), {0, 0.15f, 0.05f}, {1.35f, 1.0f, 1.0f}, red);
  piece("Head", body.ref(), {0, 2.25f, 0.25f}, {0.62f, 0.42f, 0.55f}, dark);
  // The eye glow on the front, so a player sees which way it aims.
  piece("EyeGlow", armour->ref(), {0, 0.53f, 0.48f}, {0.46f, 0.1f, 0.04f}, {1, 0.541f, 0.122f, 1},
        Surface::Glow);
  piece("Hips", body.ref(), {0, 1.05f, 0}, {0.95f, 0.3f, 0.7f}, dark);
  for (float side : {-1.0f, 1.0f}) {
    piece("Leg", body.ref(), {side * 0.33f, 0.48f, 0}, {0.4f, 0.96f, 0.5f}, dark);
    piece("Shoulder", body.ref(), {side * 0.86f, 2.05f, 0.05f}, {0.5f, 0.4f, 0.6f}, red);
    piece("Arm", body.ref(), {side * 0.86f, 1.45f, 0.15f}, {0.32f, 0.9f, 0.38f}, dark);
  }
  piece("Cannon", body.ref(), {0.86f, 1.05f, 0.45f}, {0.24f, 0.24f, 0.7f}, dark);
  (void)size;
}
}  // namespace

void buildMissions(Engine& e, Built& b) {
  LevelManagers& lm = *b.lm;
  lm.Car = b.car;
  lm.Carcam = b.carcam;
  lm.CarSoundon = b.car->find("CarSoundon");
  GameObject& all = e.createObject("Missions");
  const auto fire = AudioClip::create("EnemyShot", 0.25);  // what the enemies' attacks sound like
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
      for (const EnemySpot& spot : row.enemies)
        enemy(e, enemies.ref(), start.position() + spot.offset, b.car, fire);
    }
  }
}

}  // namespace pm::gameplay
