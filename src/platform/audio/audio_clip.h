// A sound asset: its name and length. There is no sample data in this layer; the null audio
// backend only needs to know what plays and for how long.
#pragma once

#include <memory>
#include <string>

namespace pm {

struct AudioClip {
  std::string name;
  double length = 0;  // seconds; 0 when unknown

  // A negative or NaN length is a scene error.
  static std::shared_ptr<AudioClip> create(std::string name, double length);
};

}  // namespace pm
