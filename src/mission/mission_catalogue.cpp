#include "mission/mission_catalogue.h"

#include "platform/engine/engine.h"

namespace pm {

namespace {
// Where a mission's robots stand, the first `robots` of them: on the street ahead and across the
// crossings 40 and 80 m on, on the cross streets and the parallel streets either side, so a
// larger fight spreads over several blocks. Each stands 2 m off its road's middle, clear of the
// pavements and crossings the walkers use.
std::vector<EnemySpot> spread(int robots) {
  static const Vec3 spots[] = {{-2, 0, 25}, {2, 0, 60},  {25, 0, 42},  {-28, 0, 38}, {42, 0, 20},
                               {-2, 0, 95}, {30, 0, 82}, {-30, 0, 78}, {38, 0, 60},  {-42, 0, 50}};
  std::vector<EnemySpot> out;
  for (int k = 0; k < robots && k < 10; ++k) out.push_back({spots[k] + Vec3{0, -1.2f, 0}});
  return out;
}

// From mission 2 to 10 the fights harden: less grace, shorter warnings, more shooters at once,
// heavy robots from mission 5 and fast ones from 7, and from 6 a last third arriving as a wave.
void ramp(MissionRow& r, int n) {
  const float t = static_cast<float>(n - 2) / 8;
  r.grace = 1.0f - 0.6f * t;
  r.windUp = 2.0f - 1.0f * t;
  r.maxShooters = n <= 4 ? 1 : n <= 8 ? 2 : 3;
  r.cooldown = 2.0f - 1.0f * t;
  r.shotDamage = 5.0f + 3.0f * t;
  for (size_t k = 0; k < r.enemies.size(); ++k) {
    EnemySpot& spot = r.enemies[k];
    if (n >= 5 && k % 3 == 2)
      spot.kind = EnemyKind::Heavy;
    else if (n >= 7 && k % 4 == 3)
      spot.kind = EnemyKind::Fast;
    if (n >= 6 && static_cast<int>(k) >= n - n / 3) spot.afterKills = n / 3;
  }
}

// Two minutes to reach the station.
MissionRow station(const char* objective, Clock revive) {
  MissionRow r;
  r.goal = MissionGoal::ReachStation;
  r.objective = objective;
  r.timeLimit = {2, 0};
  r.revive = revive;
  return r;
}

// Mission N (2..10) asks for N kills, with N robots to find; a minute plus 30 s per robot up to
// mission 4, then 10 s more per mission, so the clock matters a little late on: a player who
// fights well needs a fifth of mission 9's, a slower one nearly half. The first two fights also
// let a missile kill be heard.
MissionRow defeat(int n, const char* objective, Clock revive) {
  MissionRow r;
  r.goal = MissionGoal::Kills;
  r.killTarget = n;
  r.objective = objective;
  const int seconds = n <= 4 ? 60 + 30 * n : 180 + 10 * (n - 4);
  r.timeLimit = {static_cast<float>(seconds / 60), static_cast<float>(seconds % 60)};
  r.revive = revive;
  r.enemies = spread(n);
  r.missileKillBlast = n <= 3;
  ramp(r, n);
  return r;
}
}  // namespace

// Missions 5 and 9 have no space after the colon.
MissionCatalogue::MissionCatalogue(Engine&)
    : rows_{
          station("本次任务: 你需要接近警察局.", {1, 30}),
          defeat(2, "本次任务: 你需要击退2个敌人.", {1, 30}),
          defeat(3, "本次任务: 你需要击退3个敌人.", {2, 0}),
          defeat(4, "本次任务: 你需要击退4个敌人.", {2, 0}),
          defeat(5, "本次任务:你需要击退5个敌人.", {2, 30}),
          defeat(6, "本次任务: 你需要击退6个敌人.", {3, 0}),
          defeat(7, "本次任务: 你需要击退7个敌人.", {3, 30}),
          defeat(8, "本次任务: 你需要击退8个敌人.", {4, 0}),
          defeat(9, "本次任务:你需要击退9个敌人.", {4, 30}),
          defeat(10, "本次任务: 你需要击退10个敌人.", {5, 0}),
      } {}

const MissionRow& MissionCatalogue::row(int number) const {
  if (!has(number)) throw SceneError("no mission " + std::to_string(number));
  return rows_[static_cast<size_t>(number - 1)];
}

MissionRow& MissionCatalogue::row(int number) {
  return const_cast<MissionRow&>(std::as_const(*this).row(number));
}

int MissionCatalogue::add(MissionRow row) {
  rows_.push_back(std::move(row));
  return count();
}

bool MissionCatalogue::completesAt(int number, int kills) const {
  if (!has(number)) return false;
  const MissionRow& r = row(number);
  return r.goal == MissionGoal::Kills && kills == r.killTarget;
}

std::string MissionCatalogue::counterText(int count, int number) const {
  int target = has(number) && row(number).goal == MissionGoal::Kills ? row(number).killTarget : 0;
  return std::to_string(count) + "/" + std::to_string(target);
}

int MissionCatalogue::missionOfCounter(const std::string& labelName) const {
  for (int n = 1; n <= count(); ++n) {
    if (row(n).goal == MissionGoal::Kills && labelName == counterName(n)) return n;
  }
  return 0;
}

// Appended, not "text" + a temporary string, on which GCC 12 warns falsely (-Wrestrict).
std::string MissionCatalogue::counterName(int number) {
  return std::string("Level-").append(std::to_string(number)) + "Text";
}

std::string MissionCatalogue::enemyGroupName(int number) {
  return std::string("L").append(std::to_string(number)) + "_Enemy";
}

MissionCatalogue& missions(Engine& engine) {
  return engine.extension<MissionCatalogue>();
}

}  // namespace pm
