// What one frame shows, decided from the engine alone, without GL: the camera, the lights that are
// on, every 3D item that reaches the screen and the UI in drawing order. A back end only submits
// it; tests, the scenario runner (`expect drawn`) and the screenshot's JSON read the same list.
//
// Conventions: matrices are column-major 4x4 as GL takes them; the scenes are left-handed with +z
// in front of the camera; screen rectangles are in framebuffer pixels with the origin at the top
// left; the UI is in its own units (`uiScale` pixels each), which are the units clicks come in.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/debug_draw.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_layout.h"

namespace pm {

using Mat4 = std::array<float, 16>;
Mat4 operator*(const Mat4& a, const Mat4& b);
Mat4 perspectiveMatrix(float fovDeg, float aspect, float nearClip, float farClip);
Mat4 viewMatrix(Vec3 eye, Quat rotation);

struct DrawCamera {
  ObjRef object;  // none: no camera is on, and the frame looks at the origin from above
  Vec3 eye;
  Quat rotation;
  float fieldOfView = 60, nearClip = 0.1f, farClip = 1000;
  Mat4 viewProjection{};
};

struct DrawLight {
  ObjRef object;
  Vec3 position;
  Color color;
  float intensity = 1;
  float range = 10;
  float distance = 0;  // from the eye; the list is nearest first
};

struct DrawItem {
  ObjRef object;     // the renderer's object
  std::string path;  // its names from the root, joined by '/'
  MeshShape mesh = MeshShape::Box;
  Vec3 size;  // of the unit shape, before the object's transform
  Material material;
  bool skinned = false;
  bool scenery = false;  // its renderer's `scenery`
  bool rough = false;    // its renderer's `rough`
  Mat4 world{};          // the object's whole transform times the shape's size
  UiRect screen;         // the bounding box's projection, clipped to the framebuffer
  float pixels = 0;      // the area of that rectangle: an upper bound of what is seen
  // Wholly hidden behind one of the frame's few largest opaque boxes (a building in front): not
  // submitted, not counted as drawn. False only means it was not cheap to prove.
  bool occluded = false;
  // The frame's lights whose range reaches the item's box, as indices into DrawList::lights,
  // nearest to the eye first and at most kItemLights: what its fragments are lit by.
  std::vector<size_t> lights;
};

inline constexpr size_t kItemLights = 4;

// The sun: where it stands, its colour, and the shadow pass drawn from it over the neighbourhood
// a little ahead of the eye.
struct DrawSun {
  Vec3 towards;  // unit vector from the ground towards the sun
  Color color;
  bool shadows = false;   // a shadow pass is drawn: the frame has a camera
  Vec3 focus;             // the middle of the shadowed square, on the ground
  float halfWidth = 0;    // half its side
  Mat4 viewProjection{};  // the sun's orthographic view of it (clip space -1..1)
  // Items in that view that throw a shadow (not light, not the street itself), indices into items.
  std::vector<size_t> casters;
};

struct DrawList {
  int width = 0, height = 0;  // the framebuffer, pixels
  // A landscape frame letterboxed in a taller framebuffer: that framebuffer's size and where the
  // frame's top left corner sits in it, pixels. A zero size: the frame is the whole framebuffer.
  int targetWidth = 0, targetHeight = 0, originX = 0, originY = 0;
  float uiScale = 1;  // pixels per UI unit
  DrawCamera camera;
  DrawSun sun;
  std::vector<DrawLight> lights;
  std::vector<DrawItem> items;  // only those with a pixel on screen, in creation order (occluded too)
  std::vector<DebugDraw::Line> lines;
  std::vector<UiItem> ui;  // in UI units, later ones on top
};

// The frame for a framebuffer of width x height pixels, the UI laid out in units of `uiScale`.
DrawList buildDrawList(const Engine& engine, int width, int height, float uiScale = 1);

// The direction towards the sun, 45 degrees up, and its warm colour.
Vec3 towardsSun();
Color sunColor();

// The camera a frame is drawn from: the first main one that is on; else the one of highest depth;
// else none.
const Camera* frameCamera(const Engine& engine);

// Whether the object, or something below it, has at least one pixel on screen in this frame (3D
// items that are not occluded, or UI).
bool isDrawn(const DrawList& list, const GameObject& object);

std::string objectPath(const GameObject& object);

// How far `p` lies from the unit box of `world` (zero inside), along the box's own axes.
float distanceToBox(const Mat4& world, Vec3 p);

}  // namespace pm
