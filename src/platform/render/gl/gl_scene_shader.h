// The 3D scene's shader, built per variant: the surface it paints (plain, facade, street, glow),
// the number of point lights on it, whether it takes a texture, whether its faces are flat, and
// the detail's shadows and fog.
// The software rasteriser runs every branch of a shader for every pixel, so each variant carries
// only its own code. Items come in as instances (gl_meshes.h). Needs a current GL ES 3.0 context.
#pragma once

#include "platform/render/material.h"

namespace pm {

struct GlSceneVariant {
  Surface surface = Surface::Plain;
  int lights = 0;  // 0..kItemLights
  bool textured = false;
  bool shadows = false, fog = false;
  // Every face of the mesh is flat (a box, a faceted cylinder): its normal and the sun and sky on
  // it are worked out per face, not interpolated and normalised per pixel.
  bool flatFaces = false;
};

struct GlSceneProgram {
  unsigned id = 0;
  int viewProj = -1, eye = -1, ahead = -1, sunDir = -1, shadowVp = -1, shadowsOff = -1, lightPos = -1,
      lightColor = -1;
};

// Compiles and links the variant; throws std::runtime_error with the driver's log if it fails.
GlSceneProgram buildSceneProgram(const GlSceneVariant& v);

}  // namespace pm
