/*
 * Plays the audio system's voices through OpenAL: a voice number picks one of the sources made in
 * Open, a clip number one of the buffers made by the latest LoadClips. Open builds device, context
 * and sources in that order, and the destructor takes them down in reverse. Play finds a clip only
 * after LoadClips, and loading again silences every voice first. The calls act on the current
 * context, which Open sets.
 */
#include "engine/platform/openal/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace Engine {

namespace {
ALCdevice* Device(void* device) { return static_cast<ALCdevice*>(device); }
ALCcontext* Context(void* context) { return static_cast<ALCcontext*>(context); }
}  // namespace

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no audio output device opens";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        error = "the audio device refuses a context";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // From here the object owns the device and context, so the failure return below frees them
    // through the destructor.
    std::unique_ptr<OpenAlAudio> audio(new OpenAlAudio(device, context));
    if (const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER)) audio->_deviceName = name;
    // Clears any earlier error, so the check below sees only what alGenSources did.
    alGetError();
    alGenSources(ALsizei(audio->_sources.size()), audio->_sources.data());
    if (alGetError() != AL_NO_ERROR) {
        // Zero ids mark that no sources exist. alGenSources makes all or none, so the destructor
        // need test only the first.
        audio->_sources.fill(0);
        error = "the audio device has too few voices";
        return nullptr;
    }
    // The game's sounds are not placed in space: no distance fall-off.
    for (uint32_t source : audio->_sources) alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alDistanceModel(AL_NONE);
    return audio;
}

OpenAlAudio::~OpenAlAudio() {
    alcMakeContextCurrent(Context(_context));
    for (uint32_t source : _sources)
        if (source) alSourceStop(source);
    if (_sources[0]) alDeleteSources(ALsizei(_sources.size()), _sources.data());
    ReleaseBuffers();
    // A context should not be current when it is destroyed, and the device closes only once its
    // context is gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(_context));
    alcCloseDevice(Device(_device));
}

void OpenAlAudio::ReleaseBuffers() {
    // A buffer still attached to a source cannot be deleted.
    for (uint32_t source : _sources)
        if (source) alSourcei(source, AL_BUFFER, 0);
    if (!_buffers.empty()) alDeleteBuffers(ALsizei(_buffers.size()), _buffers.data());
    _buffers.clear();
}

void OpenAlAudio::LoadClips(const AudioClip* clips, uint32_t count) {
    // OpenAL refuses to change the buffer of a playing or paused source, so all stop before
    // ReleaseBuffers detaches them.
    for (uint32_t source : _sources) alSourceStop(source);
    ReleaseBuffers();
    if (count == 0) return;
    _buffers.resize(count);
    alGenBuffers(ALsizei(count), _buffers.data());
    for (uint32_t i = 0; i < count; ++i) {
        const AudioClip& clip = clips[i];
        // The size is in bytes: 1000 mono samples make 2000. OpenAL copies the data, so the
        // samples need not outlive this call.
        alBufferData(_buffers[i], AL_FORMAT_MONO16, clip.samples, ALsizei(clip.sampleCount * sizeof(int16_t)),
                     ALsizei(clip.sampleRate));
    }
}

void OpenAlAudio::Play(int voice, uint32_t clip, float gain, float pitch, bool loop) {
    if (voice < 0 || voice >= int(_sources.size()) || clip >= _buffers.size()) return;
    const ALuint source = _sources[size_t(voice)];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, ALint(_buffers[clip]));
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
}

void OpenAlAudio::Stop(int voice) {
    if (voice >= 0 && voice < int(_sources.size())) alSourceStop(_sources[size_t(voice)]);
}

void OpenAlAudio::Pause(int voice) {
    if (voice >= 0 && voice < int(_sources.size())) alSourcePause(_sources[size_t(voice)]);
}

void OpenAlAudio::Resume(int voice) {
    if (voice < 0 || voice >= int(_sources.size())) return;
    ALint state = 0;
    // alSourcePlay would restart a source that is already playing, hence the look at its state
    // first.
    alGetSourcei(_sources[size_t(voice)], AL_SOURCE_STATE, &state);
    // A voice that played out while held stays quiet.
    if (state == AL_PAUSED) alSourcePlay(_sources[size_t(voice)]);
}

void OpenAlAudio::SetMasterGain(float gain) { alListenerf(AL_GAIN, gain); }

}  // namespace Engine
