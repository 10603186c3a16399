/*
 * Builds the clip bank from the generated clip table on the first call and returns that same bank
 * afterwards.
 */
#include "game/presentation/GameSoundBank.h"

#include <cstdint>

// Written by the build (GameSoundClips.cpp).
extern const Engine::PackedClip GAME_SOUND_CLIPS[];
extern const uint32_t GAME_SOUND_CLIPS_COUNT;

namespace Presentation {

const Engine::ClipBank& GameSoundBank() {
    static const Engine::ClipBank bank(GAME_SOUND_CLIPS, GAME_SOUND_CLIPS_COUNT);
    return bank;
}

}  // namespace Presentation
