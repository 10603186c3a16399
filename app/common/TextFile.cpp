#include "app/common/TextFile.h"

#include <fstream>
#include <sstream>

namespace App {

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

bool ReadTouchScriptFile(const std::string& path, Engine::TouchScript& script, std::string& error) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
        error = "cannot read touch script " + path;
        return false;
    }
    return Engine::ParseTouchScript(text, path, script, error);
}

}  // namespace App
