/*
 * Makes four solid 8 by 8 textures for one model part: "Arm" gives "Arm_Skin0" to "Arm_Skin3", in
 * the order of the colours.
 */
#include "scenes/common/skins.h"

namespace pm {

std::vector<std::shared_ptr<Texture>> skinTextures(const std::string& part) {
  const Color skins[] = {
      {0.15f, 0.25f, 0.8f, 1}, {0.8f, 0.1f, 0.1f, 1}, {0.1f, 0.6f, 0.2f, 1}, {0.9f, 0.75f, 0.1f, 1}};
  std::vector<std::shared_ptr<Texture>> out;
  for (int i = 0; i < 4; ++i)
    out.push_back(Texture::solid(part + "_Skin" + std::to_string(i), 8, 8, skins[i]));
  return out;
}

}  // namespace pm
