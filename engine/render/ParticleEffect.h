#pragma once
// ParticleEffect: a burst of small particles (the sparkles where tape lands, the finish-line
// confetti). Play() emits a burst at the object's world position, flying out from local +Y in a
// cone at random speeds (the runtime's seeded random, so headless runs are repeatable), falling
// with gravity, each living for the lifetime. The render world moves them every frame (after
// LateUpdate) while any live; a renderer draws them from Particles(). The particle array is kept at its capacity
// and reused: playing allocates nothing.

#include <vector>

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace Engine {

class RenderWorld;
template <class T>
class TypeBuilder;

struct Particle {
    Vector3 position{0};  // world units
    Vector3 velocity{0};  // world units per second
    Color color;
    float size = 0;       // world units across
    float age = 0;        // seconds since it was emitted
    float lifetime = 0;   // seconds it lives
    double birthTime = 0;  // game time it was emitted
};

class ParticleEffect final : public Component {
public:
    static void Describe(TypeBuilder<ParticleEffect>& type);

    // Emits a burst now (adding to particles still alive, up to the capacity).
    void Play();
    // Removes every particle at once.
    void Stop();
    // True while any particle lives.
    bool IsPlaying() const { return !_particles.empty(); }
    const std::vector<Particle>& Particles() const { return _particles; }

    // Plays each time the effect becomes active and enabled (default true).
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    // Particles per burst (default 20).
    int BurstCount() const { return _burstCount; }
    void SetBurstCount(int count) { _burstCount = count; }
    // Particles alive at once at most (default 200); the array is reserved at this size.
    int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count);
    // Seconds each particle lives (default 1).
    float Lifetime() const { return _lifetime; }
    void SetLifetime(float seconds) { _lifetime = seconds; }
    // Start speed, uniform in [min, max] world units per second (default 2..4).
    float StartSpeedMin() const { return _startSpeedMin; }
    float StartSpeedMax() const { return _startSpeedMax; }
    void SetStartSpeed(float min, float max) {
        _startSpeedMin = min;
        _startSpeedMax = max;
    }
    // Size of a particle, world units (default 0.1).
    float StartSize() const { return _startSize; }
    void SetStartSize(float size) { _startSize = size; }
    // Each particle takes one of these at random (none: white).
    const std::vector<Color>& Colors() const { return _colors; }
    void SetColors(std::vector<Color> colors) { _colors = std::move(colors); }
    // Multiplier of the standard gravity, 9.81 down (default 0: no fall).
    float Gravity() const { return _gravity; }
    void SetGravity(float gravity) { _gravity = gravity; }
    // Half-angle in degrees of the cone around local +Y the particles fly in (default 180: every way).
    float ConeAngle() const { return _coneAngle; }
    void SetConeAngle(float degrees) { _coneAngle = degrees; }
    // Draws from a stream of its own, seeded here, instead of the runtime's: an effect added for
    // looks then leaves the random numbers the rest of the game draws as they were.
    void UseOwnRandom(uint64_t seed) { _ownRandom.emplace(seed); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    // Ages and moves the particles to game time now; removes those past their lifetime.
    void Simulate(double now);

    bool _playOnAwake = true;
    int _burstCount = 20;
    int _maxParticles = 200;
    float _lifetime = 1;
    float _startSpeedMin = 2;
    float _startSpeedMax = 4;
    float _startSize = 0.1f;
    std::vector<Color> _colors;
    float _gravity = 0;
    float _coneAngle = 180;
    std::optional<RandomGenerator> _ownRandom;

    std::vector<Particle> _particles;
    RenderWorld* _world = nullptr;
    int _worldSlot = -1;  // place in the render world's list
    int _awakeSlot = -1;  // place in the render world's list of effects to step
};

}  // namespace Engine
