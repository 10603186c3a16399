#pragma once
// LoadingScreen: fade-in and fade-out triggers on the animation controller of its own object, for
// scenes to bind to their own events (nothing in the game's code calls them).

#include <string_view>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"

namespace Gameplay::Level::UI {

class LoadingScreen : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LoadingScreen>& type);

    void Show();
    void Hide();
    // Sets the trigger on the animator of this object, looked up at each call.
    void PlayLoadingAnimation(std::string_view triggerName);
};

}  // namespace Gameplay::Level::UI
