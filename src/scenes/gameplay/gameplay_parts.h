// The pieces of the mission scene "GamePlay", built in order by gameplay_scene.cpp: the city with
// its traffic, the player's car and robot, the HUD and panels, the missions with their enemies.
// Objects that a component field refers to are named after the field.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "avatar/weapon_rows.h"
#include "mission/level_managers.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/engine_fwd.h"
#include "platform/render/texture.h"

namespace pm::gameplay {

// The city: 8 x 8 blocks of 40 x 40 units, roads between the buildings.
inline constexpr int kBlocks = 8;
inline constexpr float kBlock = 40;
inline constexpr float kBuilding = 24;
// A block's centre; block (0, 0) lies at the origin's corner of the city.
Vec3 blockCentre(int bx, int bz);
// The crossing of the roads at the corner (bx, bz) of the block grid, on the ground.
Vec3 crossing(int bx, int bz);

// A weapon row's sound as a clip (none when the row has none).
inline std::shared_ptr<AudioClip> weaponSound(const Sound& s) {
  return s.clip ? AudioClip::create(s.clip, s.seconds) : nullptr;
}

struct Sounds {
  std::shared_ptr<AudioClip> typing = AudioClip::create("TypingClick", 0.05);
  std::shared_ptr<AudioClip> gun = weaponSound(weapon(Weapon::Gun).shot);
  std::shared_ptr<AudioClip> missile = weaponSound(weapon(Weapon::Missile).shot);
  std::shared_ptr<AudioClip> explosion = weaponSound(weapon(Weapon::Missile).impact);
  std::shared_ptr<AudioClip> horn = AudioClip::create("TrafficHorn", 0.8);
  std::shared_ptr<AudioClip> alarm = AudioClip::create("HitAlarm", 2.0);
  std::shared_ptr<AudioClip> siren1 = AudioClip::create("Siren1", 3.0);
  std::shared_ptr<AudioClip> siren2 = AudioClip::create("Siren2", 5.0);  // a wail: one slow rise and fall
  std::shared_ptr<AudioClip> click = AudioClip::create("ButtonClick", 0.1);
  std::array<std::shared_ptr<AudioClip>, 3> crashes = {AudioClip::create("CrashLight", 0.5),
                                                       AudioClip::create("CrashMedium", 0.8),
                                                       AudioClip::create("CrashHeavy", 1.4)};
  std::shared_ptr<AudioClip> servo = AudioClip::create("TransformServo", 2.0);
  std::shared_ptr<AudioClip> footstep = AudioClip::create("RobotFootstep", 0.25);
  // A hit on the player's robot, played once on the robot player's audio source (DamageFlash).
  std::shared_ptr<AudioClip> playerHit = AudioClip::create("PlayerHit", 0.35);
  // Bullets glancing off an enemy's armour, for the combat to play where they strike (playAt).
  std::shared_ptr<AudioClip> armourPing = AudioClip::create("ArmourPing", 0.3);
  std::shared_ptr<AudioClip> killSting = AudioClip::create("KillSting", 0.8);
  std::shared_ptr<AudioClip> winSting = AudioClip::create("WinSting", 2.2);
  std::shared_ptr<AudioClip> loseSting = AudioClip::create("LoseSting", 2.5);
  std::shared_ptr<AudioClip> ambience = AudioClip::create("CityAmbience", 12.0);
};

struct Built {
  LevelManagers* lm = nullptr;
  ObjRef city, car, carcam, walkingRobot, robotPlayer, hud, carUI, robotUI;
  ObjRef convert;  // carries RobotConvert
  ObjRef minimap;  // carries Minimap and Compass
};

void registerGameplayTemplates(Engine& engine, const Sounds& sounds);
void buildCity(Engine& engine, Built& b);
void buildTraffic(Engine& engine, Built& b);
void buildAvatar(Engine& engine, Built& b, const Sounds& sounds);
// The player's police car alone (tag "Player"), at `at`: what buildAvatar puts in the city.
GameObject& policeCar(Engine& engine, const Sounds& sounds, Vec3 at);
void buildHud(Engine& engine, Built& b, const Sounds& sounds);
void buildMissions(Engine& engine, Built& b, const Sounds& sounds);
// The first-play hints over the HUD (after the HUD, whose buttons they point at).
void buildHints(Engine& engine, Built& b);
// Lamp posts, trees and small street furniture on the pavements (City/Props), after the missions:
// the view from their start points stays open.
void buildCityProps(Engine& engine, Built& b);
// Parts that unfold a car into the robot over 2 s (or fold the robot into the car), on a
// transforming model.
void unfoldingParts(Engine& engine, GameObject& model, bool carToRobot);

}  // namespace pm::gameplay
