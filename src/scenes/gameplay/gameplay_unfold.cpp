// The parts of the two transforming models (`CarRobot`, shown while the car becomes the robot,
// and `robot`, shown while it becomes the car again): the police car's body, cabin, doors, rear
// and wheels, which unfold into the robot's torso, head, arms, legs, shoulders and feet in 2 s,
// or fold back.
#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/unfold.h"
#include "scenes/gameplay/gameplay_parts.h"

namespace pm::gameplay {

void unfoldingParts(Engine& e, GameObject& model, bool carToRobot) {
  // The model's own box stays as its outline for the scene's checks, but draws nothing: its parts do.
  if (Ref<MeshRenderer> own = model.getComponent<MeshRenderer>()) own->shape = MeshShape::None;
  const Color body{0.09f, 0.16f, 0.42f, 1}, white{0.96f, 0.96f, 0.98f, 1}, glass{0.16f, 0.22f, 0.30f, 1},
      tyre{0.08f, 0.08f, 0.09f, 1};
  struct Piece {
    const char* name;
    Color color;
    Unfold::Pose car, robot;
    float flip, delay;
  };
  // Car poses as the police car's own parts lie (2 wide, 4.4 long); robot poses as the walking
  // robot stands (3 tall, shoulders 1.4 wide).
  const Piece pieces[] = {
      {"Chassis", body, {{0, 0.5f, 0}, {2, 0.8f, 4.4f}}, {{0, 1.85f, 0}, {1.1f, 1.3f, 0.7f}}, 0, 0},
      {"Cabin",
       glass,
       {{0, 1.15f, -0.25f}, {1.7f, 0.55f, 2.3f}},
       {{0, 2.75f, 0}, {0.55f, 0.5f, 0.55f}},
       180,
       0.2f},
      {"Roof",
       white,
       {{0, 1.45f, -0.3f}, {1.76f, 0.06f, 1.9f}},
       {{0, 3.03f, 0}, {0.6f, 0.06f, 0.6f}},
       180,
       0.2f},
      {"DoorL",
       white,
       {{-1.02f, 0.55f, 0.2f}, {0.06f, 0.6f, 1.8f}},
       {{-0.7f, 1.9f, 0}, {0.3f, 0.95f, 0.3f}},
       90,
       0.1f},
      {"DoorR",
       white,
       {{1.02f, 0.55f, 0.2f}, {0.06f, 0.6f, 1.8f}},
       {{0.7f, 1.9f, 0}, {0.3f, 0.95f, 0.3f}},
       90,
       0.1f},
      {"RearL",
       body,
       {{-0.55f, 0.45f, -1.7f}, {0.9f, 0.7f, 1.0f}},
       {{-0.3f, 0.62f, 0}, {0.42f, 1.25f, 0.42f}},
       -90,
       0},
      {"RearR",
       body,
       {{0.55f, 0.45f, -1.7f}, {0.9f, 0.7f, 1.0f}},
       {{0.3f, 0.62f, 0}, {0.42f, 1.25f, 0.42f}},
       -90,
       0},
      {"WheelFL",
       tyre,
       {{-0.9f, 0.4f, 1.4f}, {0.3f, 0.8f, 0.8f}},
       {{-0.85f, 2.45f, 0}, {0.35f, 0.5f, 0.5f}},
       360,
       0.3f},
      {"WheelFR",
       tyre,
       {{0.9f, 0.4f, 1.4f}, {0.3f, 0.8f, 0.8f}},
       {{0.85f, 2.45f, 0}, {0.35f, 0.5f, 0.5f}},
       360,
       0.3f},
      {"WheelBL",
       tyre,
       {{-0.9f, 0.4f, -1.4f}, {0.3f, 0.8f, 0.8f}},
       {{-0.3f, 0.1f, 0.15f}, {0.45f, 0.25f, 0.7f}},
       360,
       0.1f},
      {"WheelBR",
       tyre,
       {{0.9f, 0.4f, -1.4f}, {0.3f, 0.8f, 0.8f}},
       {{0.3f, 0.1f, 0.15f}, {0.45f, 0.25f, 0.7f}},
       360,
       0.1f},
  };
  Unfold& unfold = model.addComponent<Unfold>();
  unfold.duration = 2;
  for (const Piece& s : pieces) {
    GameObject& part = makeShape(e, s.name, model.ref(), MeshShape::Box, Vec3::one(), s.color);
    unfold.parts.push_back(carToRobot ? Unfold::Part{part.ref(), s.car, s.robot, s.flip, s.delay}
                                      : Unfold::Part{part.ref(), s.robot, s.car, -s.flip, 0.3f - s.delay});
  }
}

}  // namespace pm::gameplay
