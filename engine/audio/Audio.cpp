/*
 * Builds and logs the warning that tells why a platform has no sound and plays silently.
 */
#include "engine/audio/Audio.h"

#include <string>

#include "engine/core/Log.h"

namespace Engine {

AbsentAudio::AbsentAudio(std::string_view platform, std::string_view reason) {
    std::string text(platform);
    text += " has no sound output (";
    text += reason;
    text += "): the game plays silently";
    Log::Warning(text);
}

}  // namespace Engine
