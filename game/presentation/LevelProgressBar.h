#pragma once
// LevelProgressBar: how far along its path the player is, on the in-game screen. The fill image
// (blue on the white track) grows with the distance walked from the player's starting place
// through the path's points, to the end; each enemy area the path stops in gets a dot on the bar
// where the player stops in it, and the dot turns into a tick when the area's last enemy is down.
// It reads the player's position, its path and the areas' enemies; it changes nothing in the game.
//
// When an area wakes (the player stopped in it) the fill meets its dot. The fill moves in steps of
// 1/1000, so a trace shows a change only when there is one. A cleared area is reported to
// FeedbackTrace as "cleared" (the area).

#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
}
namespace Gameplay::Level::Character::Player {
class PlayerController;
}
namespace Gameplay::Level::Character::Enemies {
class EnemyContainer;
}

namespace Presentation {

class LevelProgressBar : public Engine::Component {
public:
    // Scene fields: _fill (the image filled from the left), _track (the rect the dots sit along;
    // the fill's own rect when not set).
    static void Describe(Engine::TypeBuilder<LevelProgressBar>& type);

    // Measures the path, places the areas' dots.
    void Start() override;
    void LateUpdate() override;

    // 0 at the start of the path, 1 at its end.
    float Progress() const { return _progress; }
    // Where each area's dot sits (0..1), in order along the path.
    std::vector<float> DotPlaces() const;
    // Areas whose dot has turned into a tick.
    int ClearedCount() const;

private:
    struct AreaDot {
        Engine::Ref<Gameplay::Level::Character::Enemies::EnemyContainer> area;
        float place = 0;
        Engine::Ref<Engine::Image> dot;
        Engine::Ref<Engine::Image> tick;
        bool seenAlive = false;
        bool cleared = false;
        float popAge = -1;  // seconds since the tick showed; < 0: not popping
    };

    void MeasurePath();
    void PlaceDots();
    void FollowPlayer();
    void WatchAreas(float deltaTime);
    // Never backwards.
    void SetProgress(float progress);

    Engine::Ref<Engine::Image> _fill;
    Engine::Ref<Engine::Image> _track;
    Engine::Ref<Gameplay::Level::Character::Player::PlayerController> _player;
    std::vector<Engine::Vector3> _points;  // the start, then the path's points
    std::vector<float> _reached;           // path length from the start to each point
    size_t _segment = 0;                   // the stretch the player is on: _points[_segment] onward
    float _progress = 0;
    std::vector<AreaDot> _dots;
};

}  // namespace Presentation
