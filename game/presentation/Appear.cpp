/*
 * Drives one phase variable from activation to the finished look. OnEnable gathers the graphics
 * and buttons, notes the rest scale and hides the piece; Update then moves through the optional
 * wait for the death, the delay and the fade, all timed by one clock. Finish is the common exit
 * for a completed fade and an early deactivation: it restores the look, leaves the event bus and
 * releases the buttons.
 */
#include "game/presentation/Appear.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Presentation {

using Services::Events::EventBus;
using Services::Events::PlayerDieEvent;

namespace {
// Fast at first, slow at the end: halfway through the time, 0.5 gives 1 - 0.125 = 0.875.
float EaseOutCubic(float x) { return 1 - (1 - x) * (1 - x) * (1 - x); }
}  // namespace

void Appear::Describe(Engine::TypeBuilder<Appear>& type) {
    type.Field("_delay", &Appear::_delay)
        .Field("_duration", &Appear::_duration)
        .Field("_startScale", &Appear::_startScale)
        .Field("_afterPlayerDie", &Appear::_afterPlayerDie)
        .Field("_maxWait", &Appear::_maxWait);
}

void Appear::OnEnable() {
    _graphics.clear();
    _heldButtons.clear();
    Collect(GetGameObject());
    for (Engine::Ref<Engine::Button>& button : _heldButtons) button->SetInteractable(false);
    // Read before Apply(0) below changes the scale; otherwise the starting size would be kept as
    // the rest scale.
    _restScale = GetTransform().LocalScale();
    _clock = 0;
    _phase = _afterPlayerDie ? Phase::WaitingForDeath : Phase::Delay;
    if (_afterPlayerDie) {
        EventBus<PlayerDieEvent>::AddListener(this, &Appear::OnPlayerDie, false);
        _listening = true;
    }
    Apply(0);
}

void Appear::OnDisable() {
    if (_phase != Phase::Done) Finish();
}

void Appear::Collect(Engine::GameObject& object) {
    std::vector<Engine::Graphic*> graphics;
    object.GetComponents<Engine::Graphic>(graphics);
    for (Engine::Graphic* graphic : graphics) _graphics.push_back({Engine::Ref<Engine::Graphic>(graphic), graphic->GetColor()});
    // Only buttons that take taps now: one the screen's owner has switched off stays off.
    if (Engine::Button* button = object.GetComponent<Engine::Button>(); button && button->Interactable())
        _heldButtons.emplace_back(button);
    for (Engine::Transform* child : object.GetTransform().Children()) {
        Engine::GameObject& childObject = child->GetGameObject();
        // The test is made on children only, since the object Collect starts from has an Appear
        // itself.
        if (childObject.GetComponent<Appear>()) continue;
        Collect(childObject);
    }
}

void Appear::Update() {
    if (_phase == Phase::Done) return;
    _clock += Engine::Runtime::Get().DeltaTime();
    if (_phase == Phase::WaitingForDeath) {
        if (_clock < _maxWait) return;
        _phase = Phase::Delay;
        _clock = 0;
    }
    if (_phase == Phase::Delay) {
        if (_clock < _delay) return;
        _phase = Phase::Fading;
        // The overshoot counts toward the fade: with a delay of 0.5, a clock of 0.52 starts it at
        // 0.02.
        _clock -= _delay;
    }
    if (_duration <= 0 || _clock >= _duration) {
        Finish();
        return;
    }
    Apply(EaseOutCubic(_clock / _duration));
}

void Appear::OnPlayerDie(const PlayerDieEvent&) {
    // A death that comes after _maxWait has run out must not restart the delay or the fade.
    if (_phase != Phase::WaitingForDeath) return;
    _phase = Phase::Delay;
    _clock = 0;
}

void Appear::Apply(float k) {
    for (FadedGraphic& faded : _graphics) {
        Engine::Graphic* graphic = faded.graphic.Get();
        if (!graphic) continue;
        // Starts from the stored colour, not the current one, or the alpha would shrink again with
        // every call.
        Engine::Color color = faded.color;
        color.a *= k;
        graphic->SetColor(color);
    }
    const float scale = _startScale + (1 - _startScale) * std::clamp(k, 0.0f, 1.0f);
    GetTransform().SetLocalScale(_restScale * scale);
}

void Appear::Finish() {
    Apply(1);
    _phase = Phase::Done;
    if (_listening) {
        EventBus<PlayerDieEvent>::RemoveListener(this, &Appear::OnPlayerDie);
        _listening = false;
    }
    // A held button cannot be clicked, so none of them has been switched off by its click meanwhile.
    for (Engine::Ref<Engine::Button>& button : _heldButtons)
        if (button && !button->Interactable()) button->SetInteractable(true);
    _heldButtons.clear();
}

}  // namespace Presentation

TAPEWISE_REGISTER_COMPONENT(Presentation::Appear);
