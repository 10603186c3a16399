#include "tests/fuzz/FuzzSupport.h"

#include <unistd.h>

#include <filesystem>

namespace Engine::Fuzz {

namespace fs = std::filesystem;

ScratchContent::ScratchContent() {
    // In RAM where there is a tmpfs: rewriting a file on a disk for every input costs more than the
    // loading it is written for (a twentieth of the runs per second).
    const char* tmp = std::getenv("TMPDIR");
    const char* base = tmp && *tmp ? tmp : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/tapewise-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) Fail("cannot make a scratch folder under " + pattern);
    _folder = pattern;
    for (const char* kind : {"scenes", "prefabs", "settings"}) fs::create_directory(fs::path(_folder) / kind);
    _folders = ContentFolders({_folder, std::string(TAPEWISE_SOURCE_DIR) + "/tests/engine/fixtures/content"});
}

ScratchContent::~ScratchContent() {
    std::error_code ignored;
    fs::remove_all(_folder, ignored);
}

void ScratchContent::Write(std::string_view kind, std::string_view name, const uint8_t* data, size_t size) const {
    const std::string path = _folder + "/" + std::string(kind) + "/" + std::string(name) + ".json";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) Fail("cannot write " + path);
    if (size > 0 && std::fwrite(data, 1, size, file) != size) Fail("cannot write " + path);
    std::fclose(file);
}

}  // namespace Engine::Fuzz
