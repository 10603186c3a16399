/*
 * Emits bursts of particles and moves them until they expire. Play appends to _particles and wakes
 * the effect in the render world, which then calls Simulate each frame until the array is empty.
 * Enabling registers the effect; disabling clears its particles and unregisters it.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "RenderWorld.h"

namespace Engine {

namespace {
constexpr float STANDARD_GRAVITY = 9.81f;
}

void ParticleEffect::Describe(TypeBuilder<ParticleEffect>& type) {
    type.Field("_playOnAwake", &ParticleEffect::_playOnAwake)
        .Field("_burstCount", &ParticleEffect::_burstCount)
        .Field("_maxParticles", &ParticleEffect::_maxParticles)
        .Field("_lifetime", &ParticleEffect::_lifetime)
        .Field("_startSpeedMin", &ParticleEffect::_startSpeedMin)
        .Field("_startSpeedMax", &ParticleEffect::_startSpeedMax)
        .Field("_startSize", &ParticleEffect::_startSize)
        .Field("_colors", &ParticleEffect::_colors)
        .Field("_gravity", &ParticleEffect::_gravity)
        .Field("_coneAngle", &ParticleEffect::_coneAngle);
}

// Lowering the limit removes nothing: live particles beyond it stay until they expire, and Play
// finds no room meanwhile.
void ParticleEffect::SetMaxParticles(int count) {
    _maxParticles = std::max(0, count);
    _particles.reserve(size_t(_maxParticles));
}

void ParticleEffect::Play() {
    Runtime& runtime = GetGameObject().GetScene().GetRuntime();
    RandomGenerator& random = _ownRandom ? *_ownRandom : runtime.Rng();
    const Transform& transform = GetTransform();
    const Vector3 origin = transform.Position();
    const Quaternion rotation = transform.Rotation();
    // The lowest cosine a direction may have: 0 degrees gives 1 (straight along local +Y), 90
    // gives 0 (a half sphere), 180 gives -1 (every direction).
    const float minCos = std::cos(std::clamp(_coneAngle, 0.0f, 180.0f) * Math::DEG_TO_RAD);
    // With 190 of 200 alive and a burst of 20, only 10 are emitted. The floor of 0 covers a limit
    // lowered below the live count.
    const int room = std::max(0, _maxParticles - int(_particles.size()));
    const int count = std::min(std::max(0, _burstCount), room);
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap: the cosine of the angle from +Y is uniform.
        const float cosTheta = random.Range(minCos, 1.0f);
        const float phi = random.Range(0.0f, 360.0f) * Math::DEG_TO_RAD;
        // The max keeps rounding from handing sqrt a negative number, which would make the
        // direction NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const Vector3 direction = rotation * Vector3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        Particle particle;
        particle.position = origin;
        particle.velocity = direction * random.Range(_startSpeedMin, _startSpeedMax);
        if (!_colors.empty()) particle.color = _colors[size_t(random.Range(0, int(_colors.size())))];
        particle.size = _startSize;
        particle.lifetime = _lifetime;
        particle.birthTime = runtime.Time();
        _particles.push_back(particle);
    }
    if (_world && !_particles.empty()) _world->Wake(*this);
}

void ParticleEffect::Stop() { _particles.clear(); }

void ParticleEffect::Simulate(double now) {
    const Vector3 gravity(0, -STANDARD_GRAVITY * _gravity, 0);
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        const float age = float(now - p.birthTime);
        if (age >= p.lifetime) {
            // Order does not matter to the drawing: the last one fills the hole.
            p = _particles.back();
            _particles.pop_back();
            // i stays where it is: the particle moved into this place still needs its own step.
            continue;
        }
        // Stepped by the time since its last step, so a particle emitted this frame has not moved yet.
        const float step = age - p.age;
        // Velocity changes first, so the move below already uses the new speed.
        p.velocity += gravity * step;
        p.position += p.velocity * step;
        p.age = age;
        ++i;
    }
}

void ParticleEffect::OnCreate() { _particles.reserve(size_t(std::max(0, _maxParticles))); }

void ParticleEffect::OnEnable() {
    _world = &GetGameObject().GetScene().GetRuntime().GetSystem<RenderWorld>();
    _world->Register(*this);
    // Particles played while it was not enabled yet move from now on.
    if (!_particles.empty()) _world->Wake(*this);
    if (_playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
    Stop();
    if (_world) _world->Unregister(*this);
    _world = nullptr;
}

}  // namespace Engine

TAPEWISE_REGISTER_COMPONENT(Engine::ParticleEffect);
