#pragma once
// ZoneTapper: a restless person. Every so many frames, whatever the game is doing (walking, hands
// out, nothing in reach), it puts a finger down on the next enemy zone that shows on the screen
// (zones that still take tape, in scene order, round the list) and lifts it two frames later. It
// stops once the level is won or lost. What became of its taps is the tap feedback's to tell: the
// runner counts the answers.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class Runtime;
}
namespace Gameplay::Level::WrappingItem {
class WrappingZone;
}
namespace Services::Events {
struct GameCompletedEvent;
struct GameLoseEvent;
}  // namespace Services::Events

namespace App {

class ZoneTapper {
public:
    // every: frames from one tap to the next (at least 1). The runtime outlives the tapper.
    ZoneTapper(Engine::Runtime& runtime, int every);
    ~ZoneTapper();
    ZoneTapper(const ZoneTapper&) = delete;
    ZoneTapper& operator=(const ZoneTapper&) = delete;

    // Call once before each frame.
    void BeforeFrame();
    int Taps() const { return _taps; }

private:
    void OnCompleted(const Services::Events::GameCompletedEvent& evt);
    void OnLose(const Services::Events::GameLoseEvent& evt);
    void FindZones();
    bool PickZone(Engine::Vector2& pixel);

    Engine::Runtime& _runtime;
    int _every;
    int _sinceTap = 0;
    int _held = -1;  // frames the finger has been down; < 0: up
    Engine::Vector2 _at{0};
    bool _over = false;
    const void* _scene = nullptr;  // the scene whose zones are listed
    std::vector<Engine::Ref<Gameplay::Level::WrappingItem::WrappingZone>> _zones;
    size_t _next = 0;
    int _taps = 0;
};

}  // namespace App
