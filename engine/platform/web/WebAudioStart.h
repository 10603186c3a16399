#pragma once
// WebAudioStart: a browser keeps a page's audio context suspended until the page is touched,
// clicked or typed into, and a phone may suspend it again while the page is away. This listens on
// the whole page, ahead of the game's own handlers, for the events a browser counts as the user's
// (a touch ending, a pointer released, a mouse button, a key) and resumes the OpenAL context's
// audio whenever one comes while it is not running: the first tap starts the sound. The page
// hidden suspends it, and shown again resumes it.
//
// Also the page's test hook for sound, Module.tapewiseAudio: state() is the context's state
// ("running", "suspended", or "none" before OpenAL made one); listen() puts an analyser on the
// game's output and level() then gives the loudest of the last 2048 samples it played (0..1).

namespace Engine {

// Call once, after the OpenAL back end opened.
void ResumeAudioOnUserInput();

}  // namespace Engine
