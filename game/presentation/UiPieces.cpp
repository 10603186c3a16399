/*
 * Builds plain image elements in code and supplies the colour arithmetic and button test that
 * feedback components share.
 */
#include "game/presentation/UiPieces.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Presentation {

bool PressesButton(const Engine::Component& listener, Engine::Vector3 startPixel) {
    return listener.GetGameObject().GetScene().GetRuntime().GetSystem<Engine::UiSystem>().PressesButtonAt({startPixel.x, startPixel.y});
}

Engine::Image& AddImagePiece(Engine::Transform& parent, std::string name, Engine::ImageShape shape, Engine::Color color,
                             Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size) {
    Engine::GameObject& object = parent.GetGameObject().GetScene().CreateGameObject(std::move(name), &parent);
    auto& rect = object.AddComponent<Engine::RectTransform>();
    // Both anchors are the same point, so size is the element's actual size and does not stretch
    // with the parent.
    rect.Set(anchor, anchor, {0.5f, 0.5f}, position, size);
    auto& image = object.AddComponent<Engine::Image>();
    image.SetShape(shape);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

Engine::Color Rgb(unsigned rgb, float alpha) {
    // Each byte is scaled to 0..1: 0x1b2a4a gives about 0.106, 0.165 and 0.290.
    return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f, alpha};
}

Engine::Color Faded(Engine::Color color, float k) {
    // Works on a copy, so the caller's base colour can be faded afresh each frame.
    color.a *= k;
    return color;
}

}  // namespace Presentation
