#pragma once
// CutscenePlayer: plays a timeline when its object is activated. OnEnable starts it from time 0
// (a timeline with problems is reported then, and plays what is left of it); it then plays for
// the timeline's duration in game time, applying it once per frame in Update; in the first frame
// whose game time has reached the end it applies the end, takes back its camera boosts, calls
// every end binding and listener once, stops, and deactivates its own object: a finished cut scene
// waits, inactive, as it was authored, so activating the object again plays it again from its
// beginning (an active object cannot be activated again). Skip() ends it the same way at once.
// Deactivating the object mid-play stops it without the end calls (camera boosts are taken back).
//
// The timeline is the player's own clips (_timeline, references to scene objects), plus, when
// _timelineFile names one, the clips of content/timelines/<name>.json (see TimelineLibrary). A
// timeline with nothing left to play ends in the first frame after it started, so whoever waits
// for the end is never left waiting.

#include <functional>
#include <string>
#include <vector>

#include "engine/camera/Timeline.h"
#include "engine/content/MethodBinding.h"
#include "engine/core/Component.h"

namespace Engine {

template <class T>
class TypeBuilder;

class CutscenePlayer : public Component {
public:
    using EndedListener = std::function<void()>;

    // The clips the player's fields hold; changes apply from the next play.
    Timeline& OwnTimeline() { return _timeline; }
    // A timeline file under content/timelines/ (no folder, no extension); empty: none.
    const std::string& TimelineFile() const { return _timelineFile; }
    void SetTimelineFile(std::string name) { _timelineFile = std::move(name); }
    // Scene-bound calls made when the timeline ends.
    void AddEndBinding(MethodBinding binding) { _onEnded.push_back(std::move(binding)); }
    // Code-side calls made when the timeline ends, after the bindings, in the order added.
    void AddEndedListener(EndedListener listener) { _endedListeners.push_back(std::move(listener)); }

    // Starts (or restarts) from time 0; OnEnable calls it.
    void Play();
    // Stops without the end calls; camera boosts are taken back.
    void Stop();
    // Jumps to the end: the end is applied and the end calls are made in this call, as when the
    // timeline runs out. Nothing when it is not playing.
    void Skip();
    bool IsPlaying() const { return _playing; }
    // Seconds since the play started, up to the duration.
    float PlayTime() const;
    // Seconds the playing timeline lasts.
    float Duration() const { return _duration; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(TypeBuilder<CutscenePlayer>& type);

private:
    void Finish();

    Timeline _timeline;
    std::string _timelineFile;
    std::vector<MethodBinding> _onEnded;
    std::vector<EndedListener> _endedListeners;

    Timeline _playingTimeline;  // what plays: own clips and the file's, checked
    TimelinePlayback _playback;
    double _startTime = 0;
    float _duration = 0;
    bool _playing = false;
};

}  // namespace Engine
