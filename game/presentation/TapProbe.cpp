/*
 * Classifies what a screen tap would hit with a single ray cast, comparing reach afterwards so
 * that a distant target can be told from a miss. Only the first collider met is judged.
 */
#include "game/presentation/TapProbe.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/enemies/IWrap.h"

namespace Presentation {

TapProbeResult ProbeTap(const Engine::Camera& camera, Engine::Vector2 pixel,
                        const Services::Data::GameSettings::PlayerSettings::Attack& attack) {
    TapProbeResult result;
    const Engine::Ray ray = camera.ScreenPointToRay(pixel);
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(ray, camera.FarClipPlane(), attack.WrappedLayer(), Engine::QueryTriggers::Collide, hit))
        return result;
    result.collider = Engine::Ref<Engine::Collider>(*hit.collider);
    result.distance = hit.distance;
    const bool inReach = hit.distance <= attack.AttackDistance();
    // Like the attack: only the collider's own object counts.
    const auto* target = hit.collider->GetGameObject().GetComponent<Gameplay::Level::WrappingItem::IWrap>();
    // Finished is tested before reach, so a finished zone counts as Finished at any distance. With
    // a reach of 3, a non-target at 2 is Blocked, at 5 Nothing.
    if (!target) result.hit = inReach ? TapHit::Blocked : TapHit::Nothing;
    else if (target->IsWrapping()) result.hit = TapHit::Finished;
    else result.hit = inReach ? TapHit::Target : TapHit::OutOfReach;
    return result;
}

}  // namespace Presentation
