#pragma once
// LevelLabel: the in-game screen's "LEVEL n", numbered from the level's place in the scene list,
// so it never disagrees with the order the levels are played in. A scene that is not in the list
// (a test level) keeps the text it was authored with.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"

namespace Presentation {

class LevelLabel : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LevelLabel>&) {}

    // Sets the Text on this object.
    void OnCreate() override;
};

}  // namespace Presentation
