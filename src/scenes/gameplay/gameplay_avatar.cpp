// The player's car and robot, the two transforming models, the vehicle camera, the minimap.
#include "avatar/footsteps.h"
#include "avatar/robot_convert.h"
#include "avatar/transform_view.h"
#include "avatar/vehicle.h"
#include "avatar/weapon_rows.h"
#include "menus/robot_skins.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/engine_note.h"
#include "platform/engine/engine.h"
#include "platform/minimap/minimap.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/shooter/aim.h"
#include "platform/shooter/body_rig.h"
#include "platform/shooter/fps_player.h"
#include "platform/shooter/input_control.h"
#include "platform/shooter/player_health.h"
#include "platform/shooter/weapons.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/crash_feel.h"
#include "platform/vehicle/mobile_controls.h"
#include "platform/vehicle/spring_arm.h"
#include "platform/vehicle/vehicle_camera.h"
#include "scenes/common/skins.h"
#include "scenes/gameplay/gameplay_parts.h"
#include "traffic/police_lights.h"

namespace pm::gameplay {

namespace {
GameObject& model(Engine& e, const std::string& name, ObjRef parent, MeshShape shape, Vec3 size, Color color,
                  Vec3 at = {}) {
  return makeShape(e, name, parent, shape, size, color, at);
}

void skinned(GameObject& part, const std::string& texturesOf) {
  part.addComponent<RobotTextureChange>().textures = skinTextures(texturesOf);
}

// A part whose first child carries the textured mesh (the car body, guns and missiles).
GameObject& skinnedPart(Engine& e, const std::string& name, ObjRef parent, const char* tag, Vec3 size,
                        Vec3 at) {
  GameObject& part = e.createObject(name, parent);
  part.setLocalPosition(at);
  if (tag) part.setTag(tag);
  model(e, "Mesh", part.ref(), MeshShape::Box, size, Color::white());
  skinned(part, name);
  return part;
}

}  // namespace

GameObject& policeCar(Engine& e, const Sounds& sounds, Vec3 at) {
  GameObject& car = e.createObject("Car");
  car.setTag("Player");
  car.setPosition(at);
  // Child 0 is the seat the robot's player rides on while in the car.
  e.createObject("Seat", car.ref()).setLocalPosition({0, 0.6f, 0});
  Rigidbody& rb = car.addComponent<Rigidbody>();
  rb.setMass(1200);
  car.addComponent<BoxCollider>().setSize({2.0f, 1.0f, 4.4f});
  skinnedPart(e, "RobotCar", car.ref(), nullptr, {2.0f, 1.0f, 4.4f}, {});
  // What makes the box a police car: a glass cabin, bumpers, lamps front and back.
  const Color glass{0.16f, 0.22f, 0.30f, 1}, trim{0.17f, 0.18f, 0.21f, 1};
  model(e, "Cabin", car.ref(), MeshShape::Box, {1.72f, 0.55f, 2.3f}, glass, {0, 0.77f, -0.25f});
  model(e, "CabinRoof", car.ref(), MeshShape::Box, {1.76f, 0.06f, 1.9f}, {0.96f, 0.96f, 0.98f, 1},
        {0, 1.07f, -0.3f});
  model(e, "BumperFront", car.ref(), MeshShape::Box, {2.04f, 0.3f, 0.2f}, trim, {0, -0.25f, 2.25f});
  model(e, "BumperBack", car.ref(), MeshShape::Box, {2.04f, 0.3f, 0.2f}, trim, {0, -0.25f, -2.25f});
  for (float side : {-0.7f, 0.7f}) {
    model(e, "HeadLamp", car.ref(), MeshShape::Box, {0.42f, 0.16f, 0.06f}, {1, 0.97f, 0.85f, 1},
          {side, 0.2f, 2.21f})
        .getComponent<MeshRenderer>()
        ->material()
        .surface = Surface::Glow;
    model(e, "TailLamp", car.ref(), MeshShape::Box, {0.42f, 0.16f, 0.06f}, {0.55f, 0.07f, 0.07f, 1},
          {side, 0.2f, -2.21f})
        .getComponent<MeshRenderer>()
        ->material()
        .surface = Surface::Glow;
  }
  CrashFeel& crash = car.addComponent<CrashFeel>();
  crash.sparks = Template{"CrashSparks"};
  crash.dentPuff = Template{"DentPuff"};
  CarController& drive = car.addComponent<CarController>();
  drive.controls = car.addComponent<MobileControls>().self<MobileControls>();
  const Vec3 corners[] = {
      {-0.9f, -0.1f, 1.4f}, {0.9f, -0.1f, 1.4f}, {-0.9f, -0.1f, -1.4f}, {0.9f, -0.1f, -1.4f}};
  const char* names[] = {"Wheel_FL", "Wheel_FR", "Wheel_BL", "Wheel_BR"};
  for (size_t i = 0; i < 4; ++i) {
    GameObject& w = e.createObject(names[i], car.ref());
    w.setLocalPosition(corners[i]);
    WheelCollider& wc = w.addComponent<WheelCollider>();
    wc.radius = 0.4f;
    drive.wheels[i] = wc.self<WheelCollider>();
    // The model takes the wheel's pose (steering and spin); the tyre and its hub stand on their side
    // in it, so that the spin shows.
    GameObject& wheel = e.createObject(std::string(names[i]) + "_Model", car.ref());
    wheel.setLocalPosition(corners[i]);
    drive.wheelModels[i] = wheel.ref();
    GameObject& tyre =
        model(e, "Tyre", wheel.ref(), MeshShape::Cylinder, {0.8f, 0.3f, 0.8f}, {0.08f, 0.08f, 0.09f, 1});
    tyre.setLocalRotation(Quat::euler(0, 0, 90));
    float out = corners[i].x < 0 ? -0.16f : 0.16f;
    model(e, "Hub", wheel.ref(), MeshShape::Box, {0.04f, 0.34f, 0.12f}, {0.75f, 0.77f, 0.8f, 1}, {out, 0, 0});
  }
  GameObject& sound = e.createObject("CarSoundon", car.ref());
  PoliceLights& lights = sound.addComponent<PoliceLights>();
  lights.policeAudioSource = sound.addComponent<AudioSource>().self<AudioSource>();
  lights.policeAudioSource->loop = true;
  lights.policeAudioSource->spatial = true;
  lights.policeAudioClips = {sounds.siren1, sounds.siren2};
  GameObject& bar = e.createObject("LightBar", sound.ref());
  bar.setLocalPosition({0, 1.2f, -0.3f});
  MeshRenderer& housing = bar.addComponent<MeshRenderer>();
  housing.shape = MeshShape::Box;
  housing.size = {1.5f, 0.12f, 0.32f};
  housing.material().color = {0.12f, 0.12f, 0.14f, 1};
  for (int i = 0; i < 2; ++i) {
    // Red on the left, blue on the right of the roof bar.
    GameObject& redLamp = e.createObject("RedLight" + std::to_string(i + 1), bar.ref());
    redLamp.setLocalPosition({-0.7f + 0.3f * static_cast<float>(i), 0, 0});
    Light& red = redLamp.addComponent<Light>();
    red.color = Color::red();
    lights.RedLights.push_back(red.self<Light>());
    GameObject& blueLamp = e.createObject("BlueLight" + std::to_string(i + 1), bar.ref());
    blueLamp.setLocalPosition({0.4f + 0.3f * static_cast<float>(i), 0, 0});
    Light& blue = blueLamp.addComponent<Light>();
    blue.color = {0, 0.3f, 1, 1};
    lights.BlueLights.push_back(blue.self<Light>());
  }
  return car;
}

namespace {

// The robot form: WalkingRobot > (Robot1 = the visible body, Robotplayer = the moving body with the
// shooter kit's player). Robot1 takes Robotplayer's pose every frame and swings its limbs as it
// walks: 3 units tall, shoulders 1.4 wide; the guns and the missile pod ride on the player's Eye.
GameObject& walkingRobot(Engine& e, const Sounds& sounds) {
  GameObject& root = e.createObject("WalkingRobot", {}, false);
  GameObject& robot1 = e.createObject("Robot1", root.ref());
  BodyRig& rig = robot1.addComponent<BodyRig>();
  auto part = [&](const char* name, Vec3 size, Vec3 at) -> GameObject& {
    GameObject& p = e.createObject(name, robot1.ref());
    p.setLocalPosition(at);
    SkinnedMeshRenderer& r = p.addComponent<SkinnedMeshRenderer>();
    r.shape = MeshShape::Box;
    r.size = size;
    r.materials.resize(3);
    skinned(p, name);
    return p;
  };
  // Armour and joints that make the skinned blocks a mech; they wear no skin, and ride on the
  // part they are fixed to, so they swing and kick with it.
  const Color joint{0.17f, 0.18f, 0.21f, 1}, plate{0.36f, 0.38f, 0.43f, 1}, glow{0.45f, 0.9f, 1, 1};
  auto detail = [&](GameObject& on, const char* name, Vec3 size, Vec3 at, Color color,
                    Surface surface = Surface::Plain) {
    makeShape(e, name, on.ref(), MeshShape::Box, size, color, at, {}, surface);
  };
  GameObject& torso = part("Torso", {1.25f, 1.05f, 0.8f}, {0, 1.95f, 0});
  rig.upper.push_back(torso.ref());
  detail(torso, "ChestVent", {0.7f, 0.28f, 0.05f}, {0, 0.12f, 0.41f}, joint);
  detail(torso, "ChestLight", {0.5f, 0.06f, 0.06f}, {0, 0.12f, 0.44f}, glow, Surface::Glow);
  detail(torso, "Waist", {0.78f, 0.4f, 0.6f}, {0, -0.7f, 0}, joint);
  detail(torso, "Backpack", {0.85f, 0.75f, 0.32f}, {0, 0.05f, -0.55f}, plate);
  GameObject& head = part("Head", {0.55f, 0.5f, 0.55f}, {0, 2.75f, 0});
  rig.upper.push_back(head.ref());
  detail(head, "Visor", {0.44f, 0.11f, 0.04f}, {0, 0.04f, 0.29f}, glow, Surface::Glow);
  detail(head, "Antenna", {0.04f, 0.36f, 0.04f}, {0.2f, 0.42f, -0.12f}, joint);
  struct LimbSpec {
    const char* name;
    Vec3 size, joint, hang;
    float phase, swing, idle;
  };
  const LimbSpec limbs[] = {
      {"LegL", {0.44f, 1.25f, 0.46f}, {-0.3f, 1.25f, 0}, {0, -0.62f, 0}, 0.0f, 30, 0},
      {"LegR", {0.44f, 1.25f, 0.46f}, {0.3f, 1.25f, 0}, {0, -0.62f, 0}, 0.5f, 30, 0},
      {"ArmL", {0.32f, 0.95f, 0.34f}, {-0.75f, 2.35f, 0}, {0, -0.45f, 0}, 0.5f, 20, 4},
      {"ArmR", {0.32f, 0.95f, 0.34f}, {0.75f, 2.35f, 0}, {0, -0.45f, 0}, 0.0f, 20, 4},
  };
  for (const LimbSpec& l : limbs) {
    GameObject& limb = part(l.name, l.size, l.joint + l.hang);
    rig.limbs.push_back({limb.ref(), l.joint, l.hang, l.phase, l.swing, l.idle});
    if (l.name[0] == 'A') {
      detail(limb, "ShoulderPad", {0.52f, 0.34f, 0.56f}, {l.joint.x < 0 ? -0.05f : 0.05f, 0.42f, 0}, plate);
      detail(limb, "Fist", {0.36f, 0.3f, 0.38f}, {0, -0.56f, 0}, joint);
    } else {
      detail(limb, "KneePad", {0.4f, 0.26f, 0.1f}, {0, 0.02f, 0.26f}, plate);
      detail(limb, "Foot", {0.5f, 0.2f, 0.76f}, {0, -0.58f, 0.1f}, joint);
    }
  }
  GameObject& player = e.createObject("Robotplayer", root.ref());
  player.setLocalPosition({0, 0.2f, 0});
  Rigidbody& rb = player.addComponent<Rigidbody>();
  rb.setMass(80);
  rb.setFreezeRotation(true, true, true);
  CapsuleCollider& capsule = player.addComponent<CapsuleCollider>();
  capsule.setRadius(0.5f);
  capsule.setHeight(2.2f);
  capsule.setCenter({0, 1.1f, 0});
  rig.player = player.ref();
  rig.walkSpeed = player.addComponent<FPSPlayer>().walkSpeed;
  // Its audio source plays the footsteps and the hits it takes.
  AudioSource& body = player.addComponent<AudioSource>();
  body.spatial = true;
  Footsteps& feet = player.addComponent<Footsteps>();
  feet.feet = body.self<AudioSource>();
  feet.step = sounds.footstep;
  player.addComponent<InputControl>();
  player.addComponent<PlayerHealth>();
  WeaponManager& weapons = player.addComponent<WeaponManager>();
  GameObject& eye = e.createObject("Eye", player.ref());
  eye.setLocalPosition({0, 1.7f, 0.6f});
  GameObject& rifle = e.createObject("Rifle", eye.ref(), false);
  rifle.setTag("RobotGun");
  MeshRenderer& gunMesh = rifle.addComponent<MeshRenderer>();
  gunMesh.shape = MeshShape::Box;
  gunMesh.size = {0.2f, 0.2f, 1.2f};
  skinned(rifle, "Rifle");
  // No hitscan of the kit on it: every input fires through the HUD's gun (FireButton), with its
  // flash, bullet, sound and kick.
  weapons.weapons.push_back(rifle.ref());
  for (const WeaponRow& w : weaponRows()) {
    for (const WeaponModel& m : w.models) skinnedPart(e, m.name, eye.ref(), m.skinTag, m.size, m.at);
  }
  return root;
}
}  // namespace

void buildAvatar(Engine& e, Built& b, const Sounds& sounds) {
  GameObject& car = policeCar(e, sounds, crossing(1, 1) + Vec3{0, 1.2f, 0});
  b.car = car.ref();

  GameObject& cam = e.createObject("Carcam");
  cam.addComponent<Camera>().main = true;
  cam.addComponent<VehicleCamera>().target = car.ref();
  cam.addComponent<TransformView>();
  cam.addComponent<AudioListener>();
  b.carcam = cam.ref();

  GameObject& robotForm = walkingRobot(e, sounds);
  b.walkingRobot = robotForm.ref();
  b.robotPlayer = robotForm.child(1);
  Vehicle& vehicle = car.addComponent<Vehicle>();
  vehicle.FPS = robotForm.ref();
  vehicle.engineNote = car.addComponent<EngineNote>().self<EngineNote>();
  AudioSource& carBody = car.addComponent<AudioSource>();
  carBody.spatial = true;
  vehicle.bodySound = carBody.self<AudioSource>();
  vehicle.crashes = sounds.crashes;

  GameObject& convertHolder = e.createObject("RobotConvert");
  b.convert = convertHolder.ref();
  RobotConvert& convert = convertHolder.addComponent<RobotConvert>();
  convert.vc = car.ref();
  convert.Carcam = cam.ref();
  convert.landing = convertHolder.addComponent<AudioSource>().self<AudioSource>();
  convert.landingThud = AudioClip::create("LandingThump", 0.4);
  convert.WalkingRobot = robotForm.ref();
  convert.Robotplayer = b.robotPlayer;
  GameObject& carRobot = model(e, "CarRobot", {}, MeshShape::Box, {2, 2.5f, 3}, {0.2f, 0.3f, 0.9f, 1});
  carRobot.setActive(false);
  carRobot.addComponent<Animator>();
  convert.CarRobot = carRobot.ref();
  GameObject& robotToCar = model(e, "robot", {}, MeshShape::Box, {2, 2.5f, 3}, {0.2f, 0.3f, 0.9f, 1});
  robotToCar.setActive(false);
  robotToCar.addComponent<Animator>();
  convert.robot = robotToCar.ref();
  unfoldingParts(e, carRobot, true);
  unfoldingParts(e, robotToCar, false);
  // The transforming models whine and clank through the 2 s they are shown.
  for (GameObject* transforming : {&carRobot, &robotToCar}) {
    AudioSource& servo = transforming->addComponent<AudioSource>();
    servo.clip = sounds.servo;
    servo.spatial = true;
    servo.playOnAwake = true;
  }
  GameObject& inner = e.createObject("InnerRobot_third", b.robotPlayer, false);
  inner.addComponent<Camera>();
  inner.addComponent<AudioListener>();
  // Over the right shoulder, turned in a little so the robot stands left of the middle, and
  // looking down so gently that the crosshair's ray stays at an enemy's height from 10 m to 100 m:
  // the shots go where that ray meets something.
  inner.setLocalPosition({1.3f, 2.8f, -4.6f});
  inner.setLocalRotation(Quat::euler(1.5f, -2.5f, 0));
  // A wall behind the robot pulls the camera in front of it rather than hiding the robot.
  inner.addComponent<CameraArm>().restLocal = inner.localPosition();
  convert.InnerRobot_third = inner.ref();
  Aim& aim = b.robotPlayer->addComponent<Aim>();
  aim.camera = inner.ref();
  aim.ignore = robotForm.ref();
  aim.targetTag = "Flesh";
  convert.fade = e.createObject("fade", {}, false).ref();

  GameObject& map = e.createObject("Minimap");
  b.minimap = map.ref();
  Minimap& minimap = map.addComponent<Minimap>();
  minimap.target = car.ref();
  minimap.zoom = 120;  // three blocks across: the next crossings and where they lead
  // The streets between the blocks, each way across the city.
  const float road = kBlock - kBuilding;
  for (int i = 0; i <= kBlocks; ++i) {
    minimap.roads.push_back({crossing(i, 0), crossing(i, kBlocks), road});
    minimap.roads.push_back({crossing(0, i), crossing(kBlocks, i), road});
  }
  Compass& compass = map.addComponent<Compass>();
  compass.target = car.ref();
  compass.followView = true;
  convert.Minimap = map.ref();
}

}  // namespace pm::gameplay
