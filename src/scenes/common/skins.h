// The four robot skins as generated pictures: one texture per skin and model part, in skin order
// (0 police blue, 1 red, 2 green, 3 gold), named "<part>_Skin<n>".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace pm {

std::vector<std::shared_ptr<Texture>> skinTextures(const std::string& part);

}  // namespace pm
