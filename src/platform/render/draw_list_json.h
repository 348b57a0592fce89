// A frame's draw list as JSON, for the screenshot's FILE.json: the camera, the UI items in drawing
// order and the 3D items drawn, with rectangles in framebuffer pixels.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/render/draw_list.h"

namespace pm {

nlohmann::json drawListJson(const DrawList& list);

}  // namespace pm
