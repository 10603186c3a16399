#pragma once
// FramePacer: how long the desktop loop waits between frames, from the runtime's target frame rate
// and vertical-sync count. With vsync on (count n > 0) the buffer swap waits for every n-th
// refresh and the pacer adds nothing; when the driver refuses a swap interval the pacer sleeps to
// n refreshes instead. With vsync off a positive target frame rate is slept to; otherwise frames
// run as fast as they can. Wake times sit on a fixed grid, so short and long sleeps even out
// instead of drifting; a frame that overruns by more than a whole frame restarts the grid.
// Times are seconds on any steady clock; nothing here calls the clock.

namespace Engine {

class FramePacer {
public:
    // Seconds one frame should take: 0 when the swap waits (vsync honoured) or nothing limits the
    // rate. refreshHz is the display's refresh rate (<= 0: assumed 60).
    static double FrameBudget(int targetFrameRate, int vSyncCount, bool swapIntervalHonoured, double refreshHz);

    // When to start the next frame, given the time now (at the end of this frame) and the budget;
    // now itself when there is no wait.
    double NextWakeTime(double now, double budget);
    // Forgets the grid (after a pause, or when the budget changes).
    void Reset() { _hasDeadline = false; }

private:
    double _deadline = 0;
    double _budget = 0;
    bool _hasDeadline = false;
};

}  // namespace Engine
