// A template (or resource) by name: a builder of an object tree that can be spawned. Components
// hold these; the engine keeps the builders.
#pragma once

#include <string>

namespace pm {

struct Template {
  std::string name;
  bool empty() const { return name.empty(); }
};

}  // namespace pm
