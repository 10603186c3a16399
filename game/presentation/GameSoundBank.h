#pragma once
// GameSoundBank: the game's sounds, synthesised at build time from GameSounds.txt (tools/soundbake)
// and decoded on first use; the names below are the clips' names there.

#include "engine/audio/ClipBank.h"

namespace Presentation {

// Decodes the clips the first time it is called (allocates: call it at start, not per frame).
const Engine::ClipBank& GameSoundBank();

namespace Sound {
inline constexpr const char* CLICK = "click";
inline constexpr const char* TICK = "tick";
inline constexpr const char* GLOVE_OUT = "glove-out";
inline constexpr const char* GLOVE_BACK = "glove-back";
inline constexpr const char* TAPE = "tape";
inline constexpr const char* ZONE_DONE = "zone-done";
inline constexpr const char* ENEMY_FALL = "enemy-fall";
inline constexpr const char* BOSS_HIT = "boss-hit";
inline constexpr const char* COIN = "coin";
inline constexpr const char* WIN = "win";
inline constexpr const char* LOSE = "lose";
inline constexpr const char* CHEER = "cheer";
}  // namespace Sound

}  // namespace Presentation
