#pragma once
// ContentFolders: where the game's files come from, an ordered list of folders read as one. A file
// <kind>/<name>.json is taken from the first folder that has it, so a fixture folder holding one
// scene, laid over the game's content, plays that scene with the game's prefabs, settings, animator
// controllers and timelines. The runtime owns the list its loaders ask (Runtime::Content()).
//
// Looking a file up costs one lstat per folder before it; nothing is opened, so a FIFO or a device
// in an earlier folder is found (and then refused by the reader) without waiting.

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ContentFolders {
public:
    // The game's own folder, "content", alone.
    ContentFolders() : _folders{"content"} {}
    // folders: first wins; an empty list means "content" alone.
    ContentFolders(std::vector<std::string> folders);
    ContentFolders(std::string folder) : ContentFolders(std::vector<std::string>{std::move(folder)}) {}
    ContentFolders(const char* folder) : ContentFolders(std::string(folder)) {}

    const std::vector<std::string>& List() const { return _folders; }
    // The first folder: the one messages about the content as a whole name.
    const std::string& First() const { return _folders.front(); }

    // "<folder>/<kind>/<name>.json" in the first folder that has it, else in the first folder
    // (where a message then says it is missing); an empty kind means "<folder>/<name>.json".
    std::string PathOf(std::string_view kind, std::string_view name) const;
    // The same for any file name under the folders ("settings/ScenesDataConfig.json").
    std::string PathOfFile(std::string_view relative) const;
    // True when some folder has the file (without opening it).
    bool Has(std::string_view relative) const;

private:
    std::vector<std::string> _folders;
};

}  // namespace Engine
