#include "engine/platform/web/WebAudioStart.h"

#include <emscripten/emscripten.h>

namespace {

// AL is Emscripten's OpenAL state (library_openal.js); its current context holds the page's
// AudioContext and the master gain every source plays through.
EM_JS(void, tapewise_audio_resume_on_input, (), {
    function context() { return AL.currentCtx ? AL.currentCtx.audioCtx : null; }
    function resume() {
        var ctx = context();
        if (ctx && ctx.state !== "running") ctx.resume();
    }
    // Capture on the window: the game's handlers below stop the default of touches, not this.
    ["touchend", "pointerup", "mousedown", "keydown"].forEach(function (type) {
        window.addEventListener(type, resume, true);
    });
    // A hidden page's game holds still, and so does its sound: a loop would play on unseen.
    document.addEventListener("visibilitychange", function () {
        var ctx = context();
        if (!ctx) return;
        if (document.hidden) ctx.suspend();
        else resume();
    });
    var analyser = null, samples = null;
    Module.tapewiseAudio = {
        state: function () { var ctx = context(); return ctx ? ctx.state : "none"; },
        listen: function () {
            if (analyser || !AL.currentCtx) return;
            analyser = AL.currentCtx.audioCtx.createAnalyser();
            analyser.fftSize = 2048;
            samples = new Float32Array(analyser.fftSize);
            AL.currentCtx.gain.connect(analyser);
        },
        level: function () {
            if (!analyser) return 0;
            analyser.getFloatTimeDomainData(samples);
            var loudest = 0;
            for (var i = 0; i < samples.length; ++i) loudest = Math.max(loudest, Math.abs(samples[i]));
            return loudest;
        }
    };
});

}  // namespace

namespace Engine {

void ResumeAudioOnUserInput() { tapewise_audio_resume_on_input(); }

}  // namespace Engine
