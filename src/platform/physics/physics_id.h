// The ids physics components hold for their records in the PhysicsWorld: a slot index and a
// generation, so an id kept past its component's destruction is refused, never dereferenced.
// One type per kind of record, so a collider's id cannot be passed where a body's is expected.
#pragma once

#include "platform/engine/handle.h"

namespace pm {

template <class Kind>
struct PhysicsId {
  Id slot;
  constexpr bool operator==(const PhysicsId&) const = default;
  constexpr explicit operator bool() const { return static_cast<bool>(slot); }
};

using BodyId = PhysicsId<struct BodyKind>;
using ColliderId = PhysicsId<struct ColliderKind>;
using WheelId = PhysicsId<struct WheelKind>;

}  // namespace pm
