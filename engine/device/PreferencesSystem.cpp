/*
 * Registers the system for the end-of-frame step, which flushes its store.
 */
#include "engine/device/PreferencesSystem.h"

#include "engine/core/Runtime.h"

namespace Engine {

PreferencesSystem::PreferencesSystem(Runtime& runtime) { runtime.AddStep(FrameStep::EndOfFrame, this); }

}  // namespace Engine
