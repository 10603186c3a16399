// The types fuzzed content files may name, shaped like the game's: a settings asset with a record
// list, an enum, an interface, components with references of every kind, a base class with fields
// and bindable methods. They stand in for the game's own types, so the fuzz build needs only the
// loaders' libraries; the committed corpus uses them (tests/engine/fixtures/content has the same).
// None has lifecycle code: fuzzed objects are built and thrown away, never started.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/MethodBinding.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Engine::Fuzz {
namespace {

enum class BodyPart { HEAD, BODY, LEGS };

struct Attack {
    float damage = 0;
    BodyPart part = BodyPart::BODY;
    std::vector<Vector3> points;
    static void Describe(TypeBuilder<Attack>& type) {
        type.Field("damage", &Attack::damage).Field("part", &Attack::part).Field("points", &Attack::points);
    }
};

class Rules : public Asset {
public:
    int lives = 0;
    bool hard = false;
    double pace = 0;
    std::string title;
    std::vector<Attack> attacks;
    std::vector<std::string> scenes;
    LayerMask ground;
    Color tint;
    Vector2 size{0};
    std::shared_ptr<Rules> next;  // assets may refer to assets, even in a loop
    static void Describe(TypeBuilder<Rules>& type) {
        type.Field("lives", &Rules::lives)
            .Field("hard", &Rules::hard)
            .Field("pace", &Rules::pace)
            .Field("title", &Rules::title)
            .Field("attacks", &Rules::attacks)
            .Field("scenes", &Rules::scenes)
            .Field("ground", &Rules::ground)
            .Field("tint", &Rules::tint)
            .Field("size", &Rules::size)
            .Field("next", &Rules::next);
    }
};

class OtherRules : public Asset {};

struct IWrapTarget {
    virtual ~IWrapTarget() = default;
    virtual int Tapes() const = 0;
};

class Zone : public Component, public IWrapTarget {
public:
    int Tapes() const override { return _tapes; }
    static void Describe(TypeBuilder<Zone>& type) { type.Field("_tapes", &Zone::_tapes).Field("_rules", &Zone::_rules); }

private:
    int _tapes = 0;
    std::shared_ptr<Rules> _rules;
};

// The methods the game's animators and buttons call.
class Counter : public Component {
public:
    int count = 0;
    void Add() { ++count; }
    static void Describe(TypeBuilder<Counter>& type) {
        type.Method("Add", &Counter::Add)
            .Method("Footstep", &Counter::Add)
            .Method("PunchCompleted", &Counter::Add)
            .Method("PunchFinished", &Counter::Add);
    }
};

class Mover : public Component {
public:
    float _speed = 0;
    static void Describe(TypeBuilder<Mover>& type) { type.Field("_speed", &Mover::_speed); }
};

class Runner : public Mover {
public:
    float _boost = 0;
    Ref<Zone> _zone;
    static void Describe(TypeBuilder<Runner>& type) {
        type.Base<Mover>().Field("_boost", &Runner::_boost).Field("_zone", &Runner::_zone);
    }
};

class Walker : public Component {
public:
    Ref<Transform> _path;
    Ref<GameObject> _target;
    std::vector<Ref<IWrapTarget>> _zones;
    Ref<Zone> _mainZone;
    Ref<Mover> _mover;
    std::shared_ptr<Rules> _rules;
    std::vector<Attack> _attacks;
    BodyPart _part = BodyPart::HEAD;
    std::string _label;
    Color _tint;
    LayerMask _ground;
    Quaternion _turn;
    MethodBinding _onDone;
    std::vector<MethodBinding> _onClick;
    static void Describe(TypeBuilder<Walker>& type) {
        type.Field("_path", &Walker::_path)
            .Field("_target", &Walker::_target)
            .Field("_zones", &Walker::_zones)
            .Field("_mainZone", &Walker::_mainZone)
            .Field("_mover", &Walker::_mover)
            .Field("_rules", &Walker::_rules)
            .Field("_attacks", &Walker::_attacks)
            .Field("_part", &Walker::_part)
            .Field("_label", &Walker::_label)
            .Field("_tint", &Walker::_tint)
            .Field("_ground", &Walker::_ground)
            .Field("_turn", &Walker::_turn)
            .Field("_onDone", &Walker::_onDone)
            .Field("_onClick", &Walker::_onClick);
    }
};

}  // namespace
}  // namespace Engine::Fuzz

namespace Engine::Fuzz {
TAPEWISE_REGISTER_ENUM(BodyPart, {{"HEAD", BodyPart::HEAD}, {"BODY", BodyPart::BODY}, {"LEGS", BodyPart::LEGS}});
TAPEWISE_REGISTER_RECORD(Attack);
TAPEWISE_REGISTER_ASSET(Rules);
TAPEWISE_REGISTER_ASSET(OtherRules);
TAPEWISE_REGISTER_COMPONENT(Zone);
TAPEWISE_REGISTER_COMPONENT(Counter);
TAPEWISE_REGISTER_COMPONENT(Mover);
TAPEWISE_REGISTER_COMPONENT(Runner);
TAPEWISE_REGISTER_COMPONENT(Walker);
}  // namespace Engine::Fuzz
