#include "engine/camera/CutscenePlayer.h"

#include <algorithm>

#include "engine/camera/TimelineLibrary.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {
// Frame times summed in floating point land a hair short of the duration: count that as the end.
constexpr double END_TOLERANCE = 1e-5;
}  // namespace

void CutscenePlayer::Play() {
    Stop();
    _playingTimeline = _timeline;
    if (!_timelineFile.empty()) Runtime::Get().GetSystem<TimelineLibrary>().Load(_timelineFile, _playingTimeline);
    const std::string where = _timelineFile.empty() ? ToString() : ToString() + " with timeline '" + _timelineFile + "'";
    _duration = _playingTimeline.Validate(where) ? _playingTimeline.Duration() : 0.0f;
    _startTime = Runtime::Get().Time();
    _playing = true;
    _playback.Begin(_playingTimeline);
}

void CutscenePlayer::Stop() {
    _playback.End();
    _playing = false;
}

void CutscenePlayer::Skip() {
    if (_playing) Finish();
}

float CutscenePlayer::PlayTime() const {
    if (!_playing) return 0;
    return std::min(float(Runtime::Get().Time() - _startTime), _duration);
}

void CutscenePlayer::OnEnable() { Play(); }

void CutscenePlayer::OnDisable() { Stop(); }

void CutscenePlayer::Update() {
    if (!_playing) return;
    const double elapsed = Runtime::Get().Time() - _startTime;
    if (elapsed + END_TOLERANCE < double(_duration)) {
        _playback.Evaluate(float(elapsed));
        return;
    }
    Finish();
}

void CutscenePlayer::Finish() {
    _playback.Evaluate(_duration);
    _playback.End();
    _playing = false;
    // A binding may deactivate this object or start another play: nothing below reads state.
    for (size_t i = 0, count = _onEnded.size(); i < count && i < _onEnded.size(); ++i) _onEnded[i].Invoke();
    for (size_t i = 0, count = _endedListeners.size(); i < count && i < _endedListeners.size(); ++i) {
        // A copy: a listener that adds listeners may move the list under the one being called.
        const EndedListener listener = _endedListeners[i];
        listener();
    }
    // Last, and not when an end call started another play: the end calls run on an active object,
    // as the end of a timeline that stays up would.
    if (!_playing) GetGameObject().SetActive(false);
}

void CutscenePlayer::Describe(TypeBuilder<CutscenePlayer>& type) {
    type.Field("_timeline", &CutscenePlayer::_timeline)
        .Field("_timelineFile", &CutscenePlayer::_timelineFile)
        .Field("_onEnded", &CutscenePlayer::_onEnded);
}

}  // namespace Engine

TAPEWISE_REGISTER_COMPONENT(Engine::CutscenePlayer);
