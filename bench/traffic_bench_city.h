// The city the traffic benchmark builds twice, through the engine and straight on Bullet: the
// blocks, the loops (laid out as the game's city lays out its own), where each mover starts, and
// what a run measures.
#pragma once

#include <string>
#include <vector>

#include "game/traffic/traffic_prefabs.h"
#include "platform/engine/engine.h"

namespace pm {
namespace {

struct Options {
  int blocks = 2;
  int cars = 8;
  int pedestrians = 16;
  int frames = 360;
  bool direct = false;
  bool slab = false;   // both on one ground slab instead of a plane
  bool table = false;  // every size, both worlds, side by side
  int repeats = 3;     // with --table: the best of this many runs of each
};

// ---- the city both worlds are built from

constexpr float kBlock = 40;
// As the game's city: lanes 5.5 units out from the buildings, rounded round each corner on four
// nodes; pavements 3.5 units out, their corners cut on two.
constexpr float kCarInset = 2.5f, kPedestrianInset = 4.5f;
constexpr float kCarCornerRadius = 5.5f, kPedestrianCornerRadius = 3;
constexpr int kCarNodesPerCorner = 4, kPedestrianNodesPerCorner = 2;
constexpr float kCarNodeHeight = 0.5f;
const Vec3 kBuilding{24, 20, 24};
constexpr int kWarmUpFrames = 60;
constexpr double kFrame = 1.0 / 60.0;
constexpr float kStep = static_cast<float>(Engine::kFixedStep);
// Cars brake for the player (there is none here) and queue behind other traffic; sensors also
// stop pedestrians.
const std::vector<std::string> kSensorTags{"Player", kTrafficTag};
// The game's city speed.
constexpr float kCarMaxSpeed = 20;
// Movers sharing a block side stand this far apart, from this far behind the side's start; cars
// far enough apart that a sensor stays clear of the car ahead.
constexpr float kCarFirst = 4, kCarSpacing = 8.5f;
constexpr float kPedestrianFirst = 2, kPedestrianSpacing = 3;

struct Placement {
  int block = 0;
  int startNode = 0;
  Vec3 position;
  Quat rotation;
};

struct City {
  int B;
  TrafficCarBody car;
  PedestrianBody figure;

  int blocks() const { return B * B; }
  Vec3 origin(int b) const {
    return {static_cast<float>(b % B) * kBlock, 0, static_cast<float>(b / B) * kBlock};
  }
  float size() const { return static_cast<float>(B) * kBlock; }
  Vec3 centre() const { return {size() / 2, 0, size() / 2}; }
  float zoneRadius() const { return size(); }  // well past the corners
  // The ground reaches a block's width past the city: cars swing wide at corners.
  float groundSize() const { return size() + 2 * kBlock; }

  // The square a loop rounds.
  std::vector<Vec3> square(int b, float inset, float height) const {
    const Vec3 o = origin(b);
    const float lo = inset, hi = kBlock - inset;
    return {o + Vec3{lo, height, lo}, o + Vec3{hi, height, lo}, o + Vec3{hi, height, hi},
            o + Vec3{lo, height, hi}};
  }
  std::vector<Vec3> carLoop(int b) const {
    return roundedLoop(square(b, kCarInset, kCarNodeHeight), kCarCornerRadius, kCarNodesPerCorner);
  }
  std::vector<Vec3> pedestrianLoop(int b) const {
    return roundedLoop(square(b, kPedestrianInset, 0), kPedestrianCornerRadius, kPedestrianNodesPerCorner);
  }

  // Mover k on block k mod B², heading for corner k mod 4 (the first node round it), on the side
  // that leads there; movers of one side are spread along it.
  Placement place(int k, const std::vector<Vec3>& corners, int perCorner, float first, float spacing,
                  float height) const {
    Placement p;
    p.block = k % blocks();
    const int corner = k % 4;
    p.startNode = corner * perCorner;
    const int rank = k / blocks();
    const Vec3 from = corners[static_cast<size_t>((corner + 3) % 4)];
    const Vec3 to = corners[static_cast<size_t>(corner)];
    const Vec3 dir = (to - from).normalized();
    p.position = from + dir * (first + spacing * static_cast<float>(rank));
    p.position.y = height;
    p.rotation = Quat::lookRotation(dir);
    return p;
  }
  Placement carAt(int k) const {
    return place(k, square(k % blocks(), kCarInset, 0), kCarNodesPerCorner, kCarFirst, kCarSpacing,
                 car.rideHeight());
  }
  Placement pedestrianAt(int m) const {
    return place(m, square(m % blocks(), kPedestrianInset, 0), kPedestrianNodesPerCorner, kPedestrianFirst,
                 kPedestrianSpacing, 0);
  }
  // Four cars and eight pedestrians fit on a block's sides.
  int maxCars() const { return 4 * blocks(); }
  int maxPedestrians() const { return 8 * blocks(); }
};

struct Result {
  double usPerFrame = 0;
  int carsMoving = 0;
  long nodesPassed = 0;
};

}  // namespace
}  // namespace pm
