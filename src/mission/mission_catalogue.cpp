#include "mission/mission_catalogue.h"

#include "platform/engine/engine.h"

namespace pm {

namespace {
// Robots in a line along the road ahead of the start, alternating sides, 12 m apart.
std::vector<EnemySpot> lineAhead(int robots) {
  std::vector<EnemySpot> spots;
  for (int k = 0; k < robots; ++k)
    spots.push_back({{k % 2 ? 6.0f : -6.0f, -1.2f, 25.0f + 12.0f * static_cast<float>(k)}});
  return spots;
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

// Mission N (2..10) asks for N kills, with N robots to find; a minute plus 30 s per robot. The
// first two fights also let a missile kill be heard.
MissionRow defeat(int n, const char* objective, Clock revive) {
  MissionRow r;
  r.goal = MissionGoal::Kills;
  r.killTarget = n;
  r.objective = objective;
  const int seconds = 60 + 30 * n;
  r.timeLimit = {static_cast<float>(seconds / 60), static_cast<float>(seconds % 60)};
  r.revive = revive;
  r.enemies = lineAhead(n);
  r.missileKillBlast = n <= 3;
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
