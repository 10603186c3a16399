#pragma once
// SceneQuery: finding the game's objects by name from outside the game (touch scripts aimed at
// objects, the bot, watch lists, test hooks), and where they show on the screen.

#include <string>

#include "engine/core/Math.h"

namespace Engine {
class GameObject;
class Runtime;
}  // namespace Engine

namespace App {

// "Parent/Child/Object": the names from the scene root down.
std::string PathOf(const Engine::GameObject& object);
// The first active object, in the active scene then the persistent one, whose name or path is name.
Engine::GameObject* FindObject(Engine::Runtime& runtime, const std::string& name);
// Where an object shows, in pixels from the bottom left: a UI element's rect centre, else the centre
// of its collider (or, without one, its position) through the main camera. False when the object is
// absent or behind the camera.
bool ScreenPointOf(Engine::GameObject& object, Engine::Vector2& pixel);
// ScreenPointOf the object FindObject finds.
bool ResolveTouchTarget(Engine::Runtime& runtime, const std::string& name, Engine::Vector2& pixel);

}  // namespace App
