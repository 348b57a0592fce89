// The projectiles the weapon buttons spawn, and the hit part of an enemy robot: a bullet or a
// missile on an enemy's hit zone ("Flesh") defeats that robot and counts a kill; bullets leave
// impacts on roads and traffic and sparks on obstacles, missiles blow up roads and traffic cars;
// a hit part run over by the player's car counts the kill once.
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine_fwd.h"

namespace pm {

class Armour;

// The gun's bullet: flies along its up direction at 150 units/s for 2 s. An enemy's armour plate
// in its way stops it from reaching the hit zone behind: it sparks there and is spent.
class bullet : public Component {
  PM_COMPONENT(bullet)
 public:
  static constexpr float kSpeed = 150;
  static constexpr double kLife = 2;
  Template flare;  // the spark on obstacles
  ObjRef EText;    // the active counter label

  void Awake() override;
  void OnTriggerEnter(const Contact& contact) override;

 private:
  bool stoppedBy(Armour& armour, const GameObject* zone);
  bool spent_ = false;
};

// The launcher's missile: flies along its forward direction at 300 units/s for 2 s, through
// armour plates: what it reaches of a robot is its core.
class MissileScript : public Component {
  PM_COMPONENT(MissileScript)
 public:
  static constexpr float kSpeed = 300;
  static constexpr double kLife = 2;
  std::shared_ptr<AudioClip> MissileExplosion;
  Ref<AudioSource> MissileS;
  ObjRef EText;
  ObjRef flare;

  void Awake() override;
  void OnTriggerEnter(const Contact& contact) override;
  void flarefalse();

 private:
  void explode();
};

// A hit part of an enemy robot (two levels below the robot's root): run over by the player's car
// it counts the kill once, freezes the car for 2 s and lets the robot fall.
class NewBehaviourScript : public Component {
  PM_COMPONENT(NewBehaviourScript)
 public:
  bool obj = false;  // already run over
  ObjRef Car;        // the player's car with its rigid body

  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;
  void Diedelay();
  void KinematicFalse();
  void hide();

 private:
  ObjRef robotRoot() const;
};

}  // namespace pm
