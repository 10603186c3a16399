#include "engine/platform/sdl/FramePacer.h"

namespace Engine {

double FramePacer::FrameBudget(int targetFrameRate, int vSyncCount, bool swapIntervalHonoured, double refreshHz) {
    if (vSyncCount > 0) {
        if (swapIntervalHonoured) return 0;
        const double hz = refreshHz > 0 ? refreshHz : 60.0;
        return double(vSyncCount) / hz;
    }
    return targetFrameRate > 0 ? 1.0 / double(targetFrameRate) : 0;
}

double FramePacer::NextWakeTime(double now, double budget) {
    if (budget <= 0) {
        _hasDeadline = false;
        return now;
    }
    if (!_hasDeadline || budget != _budget) {
        _budget = budget;
        _deadline = now + budget;
        _hasDeadline = true;
        return _deadline;
    }
    _deadline += budget;
    // Late by more than a frame (a slow frame, a debugger stop): catching up would run a burst of
    // frames with no wait, so start again from now.
    if (_deadline < now - budget) _deadline = now + budget;
    if (_deadline < now) return now;
    return _deadline;
}

}  // namespace Engine
