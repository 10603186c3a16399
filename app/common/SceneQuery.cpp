/*
 * Finds game objects by name or path and works out where they appear on screen, so that a touch
 * can be aimed at an object instead of fixed pixels. ResolveTouchTarget chains the two steps and
 * fails if either does.
 */
#include "app/common/SceneQuery.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"

namespace App {

std::string PathOf(const Engine::GameObject& object) {
    std::string path = object.Name();
    for (const Engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

Engine::GameObject* FindObject(Engine::Runtime& runtime, const std::string& name) {
    Engine::GameObject* found = nullptr;
    for (Engine::Scene* scene : {&runtime.Scenes().ActiveScene(), &runtime.Scenes().PersistentScene()}) {
        scene->ForEachObject([&](Engine::GameObject& object) {
            // The walk goes on after a match, so the test on found keeps the first one. A bare
            // name matches at any depth, while "Menu/Play" matches only that full path from the
            // root.
            if (!found && object.ActiveInHierarchy() && (object.Name() == name || PathOf(object) == name)) found = &object;
        });
        // Stopping here lets the active scene win over the persistent one.
        if (found) break;
    }
    return found;
}

bool ScreenPointOf(Engine::GameObject& object, Engine::Vector2& pixel) {
    // A UI element already has a screen rectangle, so it needs no camera.
    if (auto* rect = object.GetComponent<Engine::RectTransform>()) {
        pixel = rect->GetScreenRect().Center();
        return true;
    }
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return false;
    Engine::Vector3 centre = object.GetTransform().Position();
    if (auto* collider = object.GetComponent<Engine::Collider>()) {
        const auto bounds = collider->Bounds();
        centre = (bounds.min + bounds.max) * 0.5f;
    }
    const Engine::Vector3 screen = camera->WorldToScreenPoint(centre);
    if (screen.z <= 0) return false;  // behind the camera
    pixel = {screen.x, screen.y};
    return true;
}

bool ResolveTouchTarget(Engine::Runtime& runtime, const std::string& name, Engine::Vector2& pixel) {
    Engine::GameObject* object = FindObject(runtime, name);
    return object && ScreenPointOf(*object, pixel);
}

}  // namespace App
