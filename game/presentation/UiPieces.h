#pragma once
// UiPieces: small user-interface elements made by code (the feedback marks, the progress bar's
// dots, the tutorial's glove): an object under a parent with a rect transform centred on a point of
// the parent and an image. None takes touches: the feedback never stands between a finger and a
// button or the game.

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace Engine {
class Component;
class GameObject;
class Transform;
}  // namespace Engine

namespace Presentation {

// An element under parent, its pivot in its middle at anchor (0..1 of the parent rect) moved by
// position, size canvas units across.
Engine::Image& AddImagePiece(Engine::Transform& parent, std::string name, Engine::ImageShape shape, Engine::Color color,
                             Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size);

// A touch that began at this screen pixel presses a button (the pause button) of the listener's
// runtime: the button answers it, so feedback that answers taps leaves it alone.
bool PressesButton(const Engine::Component& listener, Engine::Vector3 startPixel);

// Colour from 0xRRGGBB and an alpha 0..1.
Engine::Color Rgb(unsigned rgb, float alpha = 1.0f);
// The colour with its alpha times k.
Engine::Color Faded(Engine::Color color, float k);

}  // namespace Presentation
