#include "app/common/TextFile.h"

#include "engine/platform/FileSystem.h"

namespace App {

bool ReadTouchScriptFile(const std::string& path, Engine::TouchScript& script, std::string& error) {
    std::string text;
    // Bounded like every file the game is handed: a folder, a FIFO or a device is refused at once.
    if (const Engine::FileError failure = Engine::ReadWholeFile(path, text); failure.Failed()) {
        error = "--touches: cannot read touch script " + path + " (" + failure.Describe() + ")";
        return false;
    }
    return Engine::ParseTouchScript(text, path, script, error);
}

}  // namespace App
