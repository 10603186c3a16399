#pragma once
// OpenAlAudio: sound output through OpenAL, one source per voice of the audio system and one
// buffer per clip. Natively it is openal-soft (whatever device it finds; ALSOFT_DRIVERS picks
// one, "null" or the file-writing "wave" among them); in the browser Emscripten's OpenAL, which
// plays on Web Audio (engine/platform/web starts its context on the first touch).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"

namespace Engine {

class OpenAlAudio final : public IAudio {
public:
    // Opens the default output device with a source per voice; nullptr, and the reason in error,
    // when there is no device or it refuses.
    static std::unique_ptr<OpenAlAudio> Open(std::string& error);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    void LoadClips(const AudioClip* clips, uint32_t count) override;
    void Play(int voice, uint32_t clip, float gain, float pitch, bool loop) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetMasterGain(float gain) override;

    // The device's name, as OpenAL gives it.
    const std::string& DeviceName() const { return _deviceName; }

private:
    OpenAlAudio(void* device, void* context) : _device(device), _context(context) {}
    void ReleaseBuffers();

    void* _device;   // ALCdevice
    void* _context;  // ALCcontext
    std::array<uint32_t, AudioSystem::VOICE_COUNT> _sources{};
    std::vector<uint32_t> _buffers;
    std::string _deviceName;
};

}  // namespace Engine
