// Fills the shooter kit's hooks with the game's mission rules: a character's rag-doll death counts
// towards the running mission like a projectile kill, and the robot player finds the mission
// controller when it starts and completes the mission at the "L1_Complete" goal, and the player's
// health at zero fails the mission.
#pragma once

namespace pm {

void hookShooterKit();

}  // namespace pm
