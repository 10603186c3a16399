#pragma once
// Shared by the fuzz targets: a log sink that keeps the run quiet and checks what the loaders say,
// a scratch content folder for loaders that read files, and the one way a target reports a broken
// promise (an abort, which libFuzzer keeps as a crash with its input).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/ContentFolders.h"
#include "engine/core/Log.h"

namespace Engine::Fuzz {

// Stops the run with a message: the loader broke a promise on this input.
[[noreturn]] inline void Fail(std::string_view what) {
    std::fprintf(stderr, "fuzz: %.*s\n", int(what.size()), what.data());
    std::abort();
}

// Counts the loader's errors and checks that each one names the file it is about; keeps nothing,
// so a long run's memory stays flat. Registers itself, which also silences the console.
class CheckingLogSink final : public ILogSink {
public:
    // fileFragment: text every error must contain (the file's path); empty checks nothing.
    explicit CheckingLogSink(std::string fileFragment = {}) : _fileFragment(std::move(fileFragment)) {
        Log::AddSink(this);
    }
    ~CheckingLogSink() override { Log::RemoveSink(this); }
    CheckingLogSink(const CheckingLogSink&) = delete;
    CheckingLogSink& operator=(const CheckingLogSink&) = delete;

    void Write(LogLevel level, std::string_view text) override {
        if (level != LogLevel::Error) return;
        ++_errors;
        if (text.empty()) Fail("an empty error message");
        if (!_fileFragment.empty() && text.find(_fileFragment) == std::string_view::npos)
            Fail("an error that names no file: " + std::string(text));
    }
    int Errors() const { return _errors; }
    // From now on errors are only counted (lines of callers that name no file, by design).
    void StopChecking() { _fileFragment.clear(); }

private:
    std::string _fileFragment;
    int _errors = 0;
};

// A content folder of its own for this process (several fuzzing processes may run at once),
// removed at exit, holding only the fuzzed files; Folders() lays it over the engine tests' content
// fixtures (a prefab, a settings asset, made of the types in FuzzTypes.cpp), so a fuzzed scene can
// instance and name them.
class ScratchContent {
public:
    ScratchContent();
    ~ScratchContent();
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    const std::string& Folder() const { return _folder; }
    const ContentFolders& Folders() const { return _folders; }
    // Writes <folder>/<kind>/<name>.json with these bytes.
    void Write(std::string_view kind, std::string_view name, const uint8_t* data, size_t size) const;

private:
    std::string _folder;
    ContentFolders _folders;
};

}  // namespace Engine::Fuzz
