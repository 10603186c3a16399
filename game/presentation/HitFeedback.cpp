/*
 * Turns the hits HitWatch finds each frame into a particle burst, a squash of the enemy's drawing
 * or a camera punch. LateUpdate handles the hits first and then steps the squashes, so one started
 * this frame already moves in it. Squashes live in a fixed set of slots whose age tells idle from
 * running: StartSquash fills a slot, StepSquashes sets the draw transforms, and EndSquash clears
 * them and frees the slot. Start makes the one burst object that Burst moves and plays.
 */
#include "game/presentation/HitFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraRig.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/WrappingZone.h"
#include "game/player/PlayerController.h"
#include "game/presentation/FeedbackTrace.h"
#include "game/presentation/UiPieces.h"

namespace Presentation {

namespace {

using Gameplay::Level::Character::Enemies::Enemy;
using Gameplay::Level::Character::Player::PlayerController;
using Gameplay::Level::WrappingItem::WrappingZone;

// Seconds a squash lasts; how far it presses for a tape and for a finished zone (fraction of height).
constexpr float SQUASH_TIME = 0.3f;
constexpr float TAPE_SQUASH = 0.08f;
constexpr float FINISH_SQUASH = 0.16f;
// The camera's punch on a defeat: world units toward the view, seconds (at most the hands' way
// back, which follows the defeat: taps are not taken meanwhile, so none is aimed through a punched
// camera).
constexpr float PUNCH_DISTANCE = 0.7f;
constexpr float PUNCH_TIME = 0.2f;
// The burst's own random stream.
constexpr uint64_t BURST_SEED = 0x7a9e;

}  // namespace

void HitFeedback::Start() {
    Engine::Scene& scene = GetGameObject().GetScene();
    _player = scene.FindFirst<PlayerController>();
    _watch.TakeStock(scene);

    Engine::GameObject& burst = scene.CreateGameObject("HitBurst");
    // Configured before it is first active: it must not play where it was made.
    burst.SetActive(false);
    auto& effect = burst.AddComponent<Engine::ParticleEffect>();
    effect.SetPlayOnAwake(false);
    effect.UseOwnRandom(BURST_SEED);
    effect.SetBurstCount(48);
    effect.SetLifetime(0.55f);
    effect.SetStartSpeed(3.0f, 6.0f);
    effect.SetStartSize(0.12f);
    effect.SetColors({Rgb(0xffffff), Rgb(0xe9eef3), Rgb(0x3d8bff)});
    effect.SetGravity(1.2f);
    burst.SetActive(true);
    _burst = &effect;
}

void HitFeedback::OnDisable() {
    for (Squash& squash : _squashes) EndSquash(squash);
}

void HitFeedback::LateUpdate() {
    for (const Hit& hit : _watch.Look()) {
        switch (hit.kind) {
            case HitKind::Finished:
                // HitWatch sets the zone for Finished and Tape hits, so it is used unchecked. The
                // enemy may be null, and then only the squash is left out.
                Burst(*hit.zone);
                FeedbackTrace::Report("finished", &hit.zone->GetGameObject());
                if (hit.enemy) StartSquash(hit.enemy->GetGameObject(), FINISH_SQUASH);
                break;
            case HitKind::Tape:
                FeedbackTrace::Report("tape", &hit.zone->GetGameObject());
                if (hit.enemy) StartSquash(hit.enemy->GetGameObject(), TAPE_SQUASH);
                break;
            case HitKind::Defeated: {
                FeedbackTrace::Report("defeated", &hit.enemy->GetGameObject());
                const PlayerController* player = _player.Get();
                // Without a player the punch lasts 0 seconds. Otherwise the shorter time wins: a
                // MoveTime of 0.15 gives min(0.2, 0.15) = 0.15.
                const float handsBack = player ? player->Settings().HandsSettings().MoveTime() : 0.0f;
                if (auto* rig = GetGameObject().GetScene().GetRuntime().FindSystem<Engine::CameraRig>())
                    rig->Punch({0, 0, PUNCH_DISTANCE}, std::min(PUNCH_TIME, handsBack));
                break;
            }
        }
    }
    StepSquashes(GetGameObject().GetScene().GetRuntime().DeltaTime());
}

void HitFeedback::Burst(const WrappingZone& zone) {
    Engine::ParticleEffect* burst = _burst.Get();
    if (!burst) return;
    // The burst sits at the middle of the collider's bounds, or at the zone's own position when it
    // has no collider. All zones share this one effect, so two finished in the same frame move it
    // twice.
    const auto* collider = zone.GetGameObject().GetComponent<Engine::Collider>();
    const Engine::Geometry::Aabb bounds = collider ? collider->Bounds() : Engine::Geometry::Aabb{};
    const Engine::Vector3 at = collider ? (bounds.min + bounds.max) * 0.5f : zone.GetTransform().Position();
    burst->GetTransform().SetPosition(at);
    burst->Play();
}

void HitFeedback::StartSquash(Engine::GameObject& enemy, float strength) {
    // The enemy's running squash restarts, stronger if need be; else the oldest slot is taken.
    Squash* slot = nullptr;
    for (Squash& squash : _squashes)
        if (squash.age >= 0 && squash.enemy.Get() == &enemy) slot = &squash;
    if (slot) {
        // The running squash is weighed by what is left of it, not by its first strength. A finish
        // squash of 0.16 at age 0.06 counts as 0.16 * (1 - 0.2) = 0.128, which still beats a
        // tape's 0.08; near its end the new tape's strength wins.
        slot->strength = std::max(slot->strength * (1 - slot->age / SQUASH_TIME), strength);
        slot->age = 0;
        return;
    }
    // An idle slot beats a running one, and among running slots the greatest age wins: ages 0.1,
    // 0.25, 0.05 and 0.2 give up the one at 0.25.
    for (Squash& squash : _squashes)
        if (!slot || squash.age < 0 || (slot->age >= 0 && squash.age > slot->age)) slot = &squash;
    // A slot taken from another enemy must clear that enemy's draw transforms before its renderer
    // list is replaced, or nothing would put them back and the enemy would stay pressed.
    EndSquash(*slot);
    _found.clear();
    enemy.GetComponentsInChildren(_found, true);
    slot->renderers.clear();
    for (Engine::MeshRenderer* renderer : _found) slot->renderers.emplace_back(renderer);
    slot->enemy = &enemy;
    slot->age = 0;
    slot->strength = strength;
}

void HitFeedback::StepSquashes(float deltaTime) {
    for (Squash& squash : _squashes) {
        if (squash.age < 0) continue;
        squash.age += deltaTime;
        const Engine::GameObject* enemy = squash.enemy.Get();
        const float u = squash.age / SQUASH_TIME;
        if (!enemy || u >= 1) {
            EndSquash(squash);
            continue;
        }
        // Down, then a little up, settling: a soft press of the whole body about its feet.
        const float k = squash.strength * std::sin(u * 2 * 3.14159265f) * (1 - u);
        // The press is rebuilt from the enemy's current position, so it follows an enemy that
        // moves; shifting the feet to the origin before scaling keeps them in place. With strength
        // 0.16, u = 0.25 gives k = 0.12, so height 0.88 and width 1.06; u = 0.75 gives k = -0.04,
        // so height 1.04.
        const Engine::Vector3 feet = enemy->GetTransform().Position();
        const Engine::Matrix4 press = glm::translate(Engine::Matrix4(1), feet) *
                                      glm::scale(Engine::Matrix4(1), Engine::Vector3(1 + 0.5f * k, 1 - k, 1 + 0.5f * k)) *
                                      glm::translate(Engine::Matrix4(1), -feet);
        for (const auto& ref : squash.renderers)
            if (Engine::MeshRenderer* renderer = ref.Get()) renderer->SetDrawTransform(press);
    }
}

// Harmless on an idle slot, whose renderer list is empty, so OnDisable can call it on every slot.
void HitFeedback::EndSquash(Squash& squash) {
    for (const auto& ref : squash.renderers)
        if (Engine::MeshRenderer* renderer = ref.Get()) renderer->ClearDrawTransform();
    squash.renderers.clear();
    squash.enemy.Reset();
    squash.age = -1;
}

}  // namespace Presentation

TAPEWISE_REGISTER_COMPONENT(Presentation::HitFeedback);
