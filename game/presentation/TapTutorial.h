#pragma once
// TapTutorial: the first level's first lesson. Until the player's first taken tap, whenever the
// player stands ready to attack, a white cartoon glove taps in place beside the zone to tap first
// (the nearest enemy's first zone a tap would take), its fingertip at the zone's edge so the zone
// stays clear, with "TAP TO WRAP" under it. Taps that are not taken change nothing; the first one
// that is (PlayerStartWrap) ends the lesson for good: it is kept in the data manager's tutorial
// store, and a level started afterwards shows nothing.
//
// Runs on the level whose place in the scene list is _level (default 1); elsewhere, and once done,
// it stays hidden. Reported to FeedbackTrace: "tutorial" (the zone pointed at, each time it
// changes), "tutorial-done".

#include <string>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/events/Events.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine
namespace Gameplay::Level::Character::Player {
class PlayerController;
}
namespace Gameplay::Level::WrappingItem {
class WrappingZone;
}

namespace Presentation {

class TapTutorial : public Engine::Component {
public:
    // Scene fields: _level (the level number it runs on), _key (the tutorial store's key).
    static void Describe(Engine::TypeBuilder<TapTutorial>& type);

    // The key under which a finished lesson is kept, unless the scene names another.
    static constexpr const char* DEFAULT_KEY = "TutorialTapToWrap";

    void OnCreate() override;
    void OnDestroy() override;
    // Makes the glove and the hint (hidden) and decides whether the lesson runs here.
    void Start() override;
    void LateUpdate() override;

    // The lesson is running (not done, on its level).
    bool IsRunning() const { return _running; }
    // The glove is showing now.
    bool IsShowing() const { return _shown > 0; }

private:
    struct Piece {
        Engine::Ref<Engine::Image> image;
        Engine::Vector2 at{0};  // centre in the glove's frame, fingertip at the origin, finger up
        float turn = 0;         // own rotation in that frame, degrees
        Engine::Color color;
    };

    void AddListeners();
    void RemoveListeners();
    void OnStartWrap(const Services::Events::PlayerStartWrap& evt);
    void MakeGlove();
    // The zone to point at now, or nullptr when the player cannot tap (walking, hands out).
    Gameplay::Level::WrappingItem::WrappingZone* PickZone(Engine::Vector2& pixel, float& radius) const;
    void Place(Engine::Vector2 pixel, float radius);
    void Show(float alpha);

    int _level = 1;
    std::string _key = DEFAULT_KEY;

    Engine::Ref<Gameplay::Level::Character::Player::PlayerController> _player;
    Engine::Ref<Engine::GameObject> _glove;
    Engine::Ref<Engine::Text> _hint;
    Engine::Ref<Engine::Image> _pulse;
    std::vector<Piece> _pieces;
    Engine::Ref<Gameplay::Level::WrappingItem::WrappingZone> _pointedAt;
    bool _running = false;
    bool _listening = false;
    float _shown = 0;  // 0 hidden .. 1 fully shown
    float _time = 0;   // seconds the glove has been tapping
    float _turn = 0;   // degrees the glove is turned (the finger points at the zone)
};

}  // namespace Presentation
