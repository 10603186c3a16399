/*
 * Turns a content name into a path by trying the folders in order; PathOf only builds the relative
 * name and leaves the search to PathOfFile, whose result may not exist, so Has is the call that
 * answers whether a file is there.
 */
#include "engine/core/ContentFolders.h"

#include <sys/stat.h>

namespace Engine {

namespace {

std::string Join(const std::string& folder, std::string_view relative) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += relative;
    return path;
}

// lstat does not follow links, so a symbolic link counts as present even when its target is gone.
bool Present(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

ContentFolders::ContentFolders(std::vector<std::string> folders) : _folders(std::move(folders)) {
    // Keeps the list non-empty: First() and the fallback in PathOfFile call front() without a
    // check.
    if (_folders.empty()) _folders.push_back("content");
}

std::string ContentFolders::PathOf(std::string_view kind, std::string_view name) const {
    std::string relative;
    if (!kind.empty()) {
        relative += kind;
        relative += '/';
    }
    relative += name;
    relative += ".json";
    return PathOfFile(relative);
}

std::string ContentFolders::PathOfFile(std::string_view relative) const {
    // One folder is the whole content: no need to look.
    if (_folders.size() > 1)
        for (const std::string& folder : _folders) {
            std::string path = Join(folder, relative);
            if (Present(path)) return path;
        }
    return Join(_folders.front(), relative);
}

bool ContentFolders::Has(std::string_view relative) const {
    for (const std::string& folder : _folders)
        if (Present(Join(folder, relative))) return true;
    return false;
}

}  // namespace Engine
