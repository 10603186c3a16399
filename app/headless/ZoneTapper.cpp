/*
 * Feeds synthetic finger touches to the input system, one step per BeforeFrame call. Each call
 * first ages a finger that is down, then rebuilds the zone list if the active scene has changed,
 * and only then may pick a zone and press. The win and lose events just raise _over, which holds
 * back new presses until FindZones lists the zones of another scene.
 */
#include "app/headless/ZoneTapper.h"

#include "app/common/SceneQuery.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "game/enemies/WrappingZone.h"
#include "game/events/Events.h"

namespace App {

using Gameplay::Level::WrappingItem::WrappingZone;
using namespace Services::Events;

namespace {
constexpr int HOLD_FRAMES = 2;
constexpr int FINGER = 0;
}  // namespace

ZoneTapper::ZoneTapper(Engine::Runtime& runtime, int every) : _runtime(runtime), _every(every < 1 ? 1 : every) {
    EventBus<GameCompletedEvent>::AddListener(this, &ZoneTapper::OnCompleted, false);
    EventBus<GameLoseEvent>::AddListener(this, &ZoneTapper::OnLose, false);
}

ZoneTapper::~ZoneTapper() {
    EventBus<GameCompletedEvent>::RemoveListener(this, &ZoneTapper::OnCompleted);
    EventBus<GameLoseEvent>::RemoveListener(this, &ZoneTapper::OnLose);
}

void ZoneTapper::OnCompleted(const GameCompletedEvent&) { _over = true; }

void ZoneTapper::OnLose(const GameLoseEvent&) { _over = true; }

void ZoneTapper::FindZones() {
    const Engine::Scene& scene = _runtime.Scenes().ActiveScene();
    // A scene loaded again may sit where the last one did: its zones being gone tells it apart.
    if (_scene == &scene && (_zones.empty() || _zones[0].IsValid())) return;
    _scene = &scene;
    _over = false;
    _zones.clear();
    _next = 0;
    std::vector<WrappingZone*> found;
    scene.ForEachObject([&](Engine::GameObject& object) { object.GetComponents(found); });
    for (WrappingZone* zone : found) _zones.emplace_back(zone);
}

// Tries each zone at most once, starting at _next. With 3 zones and _next at 3, the modulo wraps
// to index 0. pixel may be overwritten even when this returns false.
bool ZoneTapper::PickZone(Engine::Vector2& pixel) {
    const Engine::Vector2 screen = _runtime.GetSystem<Engine::ScreenSystem>().Size();
    for (size_t tried = 0; tried < _zones.size(); ++tried) {
        const size_t i = (_next + tried) % _zones.size();
        WrappingZone* zone = _zones[i].Get();
        if (!zone || zone->IsWrapping() || !zone->GetGameObject().ActiveInHierarchy()) continue;
        if (!ScreenPointOf(zone->GetGameObject(), pixel)) continue;
        if (pixel.x < 0 || pixel.y < 0 || pixel.x >= screen.x || pixel.y >= screen.y) continue;
        _next = i + 1;
        return true;
    }
    return false;
}

void ZoneTapper::BeforeFrame() {
    auto& input = _runtime.GetSystem<Engine::InputSystem>();
    // The lift comes before the _over check, so a finger still down when the level ends is
    // released. Down on call N gives Up on call N + 2.
    if (_held >= 0 && ++_held >= HOLD_FRAMES) {
        input.Report(Engine::FingerEvent::Up, FINGER, _at);
        _held = -1;
    }
    FindZones();
    if (_over || _held >= 0 || ++_sinceTap < _every) return;
    // When no zone qualifies, _sinceTap stays at or past _every, so the search repeats on the next
    // frame.
    if (!PickZone(_at)) return;
    _sinceTap = 0;
    input.Report(Engine::FingerEvent::Down, FINGER, _at);
    _held = 0;
    ++_taps;
}

}  // namespace App
