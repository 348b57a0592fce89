/*
 * Keeps the missions in one constant table where entry N-1 holds mission N. mission() relies on
 * its caller having asked isMission, while counterText asks for itself and falls back to target 0.
 */
#include "mission/mission_catalogue.h"

#include <array>

namespace pm {

namespace {
const std::array<MissionInfo, 10> kMissions = {{
    {1, 0, "本次任务: 你需要接近警察局.", 1, 30},
    {2, 2, "本次任务: 你需要击退2个敌人.", 1, 30},
    {3, 3, "本次任务: 你需要击退3个敌人.", 2, 0},
    {4, 4, "本次任务: 你需要击退4个敌人.", 2, 0},
    {5, 5, "本次任务:你需要击退5个敌人.", 2, 30},
    {6, 6, "本次任务: 你需要击退6个敌人.", 3, 0},
    {7, 7, "本次任务: 你需要击退7个敌人.", 3, 30},
    {8, 8, "本次任务: 你需要击退8个敌人.", 4, 0},
    {9, 9, "本次任务:你需要击退9个敌人.", 4, 30},
    {10, 10, "本次任务: 你需要击退10个敌人.", 5, 0},
}};
}  // namespace

bool isMission(int number) {
  return number >= 1 && number <= 10;
}

const MissionInfo& mission(int number) {
  return kMissions[static_cast<size_t>(number - 1)];
}

// For example, (1, 4) gives "1/4" and (0, 0) gives "0/0".
std::string counterText(int count, int number) {
  return std::to_string(count) + "/" + std::to_string(isMission(number) ? mission(number).killTarget : 0);
}

}  // namespace pm
