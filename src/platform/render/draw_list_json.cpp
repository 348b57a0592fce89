/*
 * Turns one frame's draw list into a JSON object, reading the list and changing nothing in it. UI
 * items and 3D items are each gathered into an array in list order, then joined with the frame's
 * size, its placement, the camera and the number of lights.
 */
#include "platform/render/draw_list_json.h"

namespace pm {

namespace {
const char* meshName(MeshShape s) {
  switch (s) {
    case MeshShape::Box:
      return "box";
    case MeshShape::Cylinder:
      return "cylinder";
    case MeshShape::Sphere:
      return "sphere";
    case MeshShape::Capsule:
      return "capsule";
    // None leaves the switch and shares the final return with values outside the enum.
    case MeshShape::None:
      break;
  }
  return "none";
}
}  // namespace

nlohmann::json drawListJson(const DrawList& list) {
  const float k = list.uiScale;
  // Rectangles are in the framebuffer's pixels, a letterboxed frame's moved to where it sits.
  const float ox = static_cast<float>(list.originX), oy = static_cast<float>(list.originY);
  // Both target sides must be positive; otherwise the reported size falls back to the list's own.
  const bool boxed = list.targetWidth > 0 && list.targetHeight > 0;
  nlohmann::json ui = nlohmann::json::array();
  for (const UiItem& it : list.ui) {
    // UI rectangles are scaled before the origin is added, and the origin shifts only the corner:
    // with scale 2 and originX 100, x 10 becomes 120 and w 50 becomes 100.
    ui.push_back({{"path", it.object ? objectPath(*it.object) : std::string()},
                  {"kind", uiKindName(it.kind)},
                  {"layer", uiLayerName(it.layer)},
                  {"text", it.text},
                  {"rect", {it.rect.x * k + ox, it.rect.y * k + oy, it.rect.w * k, it.rect.h * k}},
                  {"alpha", it.alpha}});
  }
  nlohmann::json items = nlohmann::json::array();
  for (const DrawItem& it : list.items) {
    // Elements 12 to 14 of the world matrix hold its translation.
    Vec3 at{it.world[12], it.world[13], it.world[14]};
    items.push_back(
        {{"path", it.path},
         {"mesh", meshName(it.mesh)},
         {"material", it.material.name},
         {"color", {it.material.color.r, it.material.color.g, it.material.color.b, it.material.color.a}},
         {"position", {at.x, at.y, at.z}},
         {"rect", {it.screen.x + ox, it.screen.y + oy, it.screen.w, it.screen.h}},
         {"pixels", it.pixels},
         {"occluded", it.occluded}});
  }
  const DrawCamera& c = list.camera;
  return {{"size", {boxed ? list.targetWidth : list.width, boxed ? list.targetHeight : list.height}},
          {"frame", {ox, oy, list.width, list.height}},
          {"camera",
           {{"path", c.object ? objectPath(*c.object) : std::string()},
            {"position", {c.eye.x, c.eye.y, c.eye.z}},
            {"fieldOfView", c.fieldOfView}}},
          {"lights", list.lights.size()},
          {"ui", std::move(ui)},
          {"items", std::move(items)}};
}

}  // namespace pm
