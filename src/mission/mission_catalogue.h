// The ten missions: objective texts, kill targets and revive times. Mission 1 is the drive to the
// police station; mission N (2..10) asks for N enemy robots.
#pragma once

#include <string>

namespace pm {

struct MissionInfo {
  int number;
  int killTarget;         // 0 for mission 1, which is won at the police station
  const char* objective;  // typed into the objective panel (missions 5 and 9 have no space after the colon)
  float reviveMinutes;
  float reviveSeconds;
};

bool isMission(int number);              // 1..10
const MissionInfo& mission(int number);  // requires isMission(number)
// The counter label text: the count, "/" and the target ("/0" in mission 1).
std::string counterText(int count, int mission);

}  // namespace pm
