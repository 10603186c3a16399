#include "game/ui/ContentSource.h"

#include "engine/content/ContentSceneSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace Gameplay::Level::UI {
namespace {

// The scene manager keeps its source private and offers no getter yet. An explicit instantiation
// may name a private member (access is not checked there), which hands its member pointer to a
// friend function; a rename of the member fails to compile here rather than misbehave. Replace with
// the scene manager's own getter once it has one.
struct SourceMember {
    using Type = Engine::ISceneSource* Engine::SceneManager::*;
    friend Type MemberOf(SourceMember);
};

template <SourceMember::Type Member>
struct ExposeSource {
    friend SourceMember::Type MemberOf(SourceMember) { return Member; }
};

template struct ExposeSource<&Engine::SceneManager::_source>;

}  // namespace

Engine::ContentSceneSource* SceneContentSource() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime) return nullptr;
    Engine::ISceneSource* source = runtime->Scenes().*MemberOf(SourceMember{});
    return dynamic_cast<Engine::ContentSceneSource*>(source);
}

}  // namespace Gameplay::Level::UI
