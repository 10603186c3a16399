/*
 * Fires particle bursts inside a real Runtime and checks their number, speed, age, colour and
 * lifetime, and how effects and mesh renderers enter and leave the RenderWorld's lists. The tests
 * share one recipe for an effect, fully set up on an inactive object, so that activation finds its
 * fields in place. Play puts the particles there at once, and Runtime::Frame then moves and ages
 * them by 1/60 s. Random numbers come from the runtime's seeded generator unless the effect is
 * given its own stream, which makes runs repeatable.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "RenderWorld.h"

namespace Engine {
namespace {

// The sparkles where tape lands: 12 particles at 2..4 units a second, living half a second. Set
// up on an inactive object (as a scene file sets its fields), then activated when asked.
ParticleEffect& AddSparkles(Runtime& runtime, Vector3 at, bool playOnAwake, bool activate = true) {
    GameObject& object = runtime.CreateGameObject("Sparkles");
    // Must come before AddComponent: activation is what fires a play-on-awake effect, and it has
    // to see the burst count, lifetime and speeds set below.
    object.SetActive(false);
    object.GetTransform().SetPosition(at);
    ParticleEffect& effect = object.AddComponent<ParticleEffect>();
    effect.SetPlayOnAwake(playOnAwake);
    effect.SetBurstCount(12);
    effect.SetLifetime(0.5f);
    effect.SetStartSpeed(2, 4);
    effect.SetColors({{1, 1, 1, 1}, {0.3f, 0.5f, 1, 1}});
    if (activate) object.SetActive(true);
    return effect;
}

// Builds a fresh runtime on every call, so two results can differ only through the seed and the
// number of frames.
std::vector<Vector3> PositionsAfter(uint64_t seed, int frames) {
    Runtime runtime(RuntimeSettings{1.0f / 60.0f, 0.1f, seed});
    ParticleEffect& effect = AddSparkles(runtime, {0, 1, 0}, false);
    effect.Play();
    for (int i = 0; i < frames; ++i) runtime.Frame();
    std::vector<Vector3> positions;
    // Copied out by value because the effect goes away with the local runtime on return.
    for (const Particle& p : effect.Particles()) positions.push_back(p.position);
    return positions;
}

TEST(RenderParticleTest, ABurstFliesOutAndEveryParticleDiesAtTheEndOfItsLifetime) {
    Runtime runtime;
    ParticleEffect& effect = AddSparkles(runtime, {0, 1, 0}, false);
    EXPECT_FALSE(effect.IsPlaying());
    effect.Play();
    ASSERT_EQ(effect.Particles().size(), 12u) << "the burst is there at once";

    // Six frames are 0.1 s, so a particle at 2 to 4 units a second must be 0.2 to 0.4 units from
    // its start. That holds only while particles fly straight at constant speed.
    for (int i = 0; i < 6; ++i) runtime.Frame();
    const float elapsed = 6.0f / 60.0f;
    for (const Particle& p : effect.Particles()) {
        const float distance = glm::length(p.position - Vector3(0, 1, 0));
        EXPECT_GE(distance, 2 * elapsed - 1e-4f);
        EXPECT_LE(distance, 4 * elapsed + 1e-4f);
        EXPECT_NEAR(p.age, elapsed, 1e-5f);
        // A particle takes one of the two listed colours as it is, not a blend of them.
        EXPECT_TRUE(p.color == (Color{1, 1, 1, 1}) || p.color == (Color{0.3f, 0.5f, 1, 1}));
    }
    EXPECT_EQ(runtime.GetSystem<RenderWorld>().ParticleCount(), 12);

    // Goes on counting from 6, so i is the total: 29 frames are 0.483 s, still short of the 0.5 s
    // lifetime, and the 30th reaches it.
    for (int i = 6; i < 29; ++i) runtime.Frame();
    EXPECT_EQ(effect.Particles().size(), 12u) << "one frame before half a second";
    runtime.Frame();
    EXPECT_FALSE(effect.IsPlaying()) << "all gone in the frame their lifetime is reached";

    // Playing again reuses the array; bursts add up to the capacity.
    const Particle* storage = effect.Particles().data();
    // Two bursts of 12 ask for 24, so with room for 20 the second can add only 8.
    effect.SetMaxParticles(20);
    effect.Play();
    effect.Play();
    EXPECT_EQ(effect.Particles().size(), 20u);
    EXPECT_EQ(effect.Particles().data(), storage);
    // An effect that went idle is stepped again once it plays.
    runtime.Frame();
    // Both bursts were played between the same two frames, so every particle has aged by exactly
    // one frame.
    for (const Particle& p : effect.Particles()) EXPECT_NEAR(p.age, 1.0f / 60.0f, 1e-5f);
    effect.Stop();
    EXPECT_FALSE(effect.IsPlaying());

    // Played before its object is active: stepped from the activation on.
    ParticleEffect& early = AddSparkles(runtime, {0, 1, 0}, false, false);
    early.Play();
    early.GetGameObject().SetActive(true);
    runtime.Frame();
    // Stops the test here on a wrong count, because the next check reads the first element.
    ASSERT_EQ(early.Particles().size(), 12u);
    EXPECT_NEAR(early.Particles()[0].age, 1.0f / 60.0f, 1e-5f);
}

TEST(RenderParticleTest, TheSameSeedGivesTheSameParticles) {
    EXPECT_EQ(PositionsAfter(7, 10), PositionsAfter(7, 10));
    EXPECT_NE(PositionsAfter(7, 10), PositionsAfter(8, 10));
}

TEST(RenderParticleTest, AnEffectWithItsOwnStreamLeavesTheRuntimesRandomNumbersAlone) {
    auto nextAfterBurst = [](bool ownStream) {
        Runtime runtime(RuntimeSettings{1.0f / 60.0f, 0.1f, 7});
        ParticleEffect& effect = AddSparkles(runtime, {0, 1, 0}, false);
        // Has to be chosen before Play, since the burst draws its random numbers inside that call.
        if (ownStream) effect.UseOwnRandom(99);
        effect.Play();
        return runtime.Rng().NextUInt();
    };
    Runtime untouched(RuntimeSettings{1.0f / 60.0f, 0.1f, 7});
    EXPECT_EQ(nextAfterBurst(true), untouched.Rng().NextUInt());
    // Needs another new runtime: the one above has already given out its first number and would
    // now return its second.
    EXPECT_NE(nextAfterBurst(false), Runtime(RuntimeSettings{1.0f / 60.0f, 0.1f, 7}).Rng().NextUInt());
}

TEST(RenderParticleTest, APlayOnAwakeEffectPlaysWhenItsObjectIsActivatedAndClearsWhenDeactivated) {
    // The finish-line confetti: inactive until the path is completed.
    Runtime runtime;
    ParticleEffect& confetti = AddSparkles(runtime, {0, 0, 30}, true, false);
    GameObject& object = confetti.GetGameObject();
    runtime.Frame();
    EXPECT_FALSE(confetti.IsPlaying());
    object.SetActive(true);
    // No frame runs in between, so the burst must happen inside SetActive itself.
    EXPECT_EQ(confetti.Particles().size(), 12u);
    object.SetActive(false);
    EXPECT_FALSE(confetti.IsPlaying());
    EXPECT_EQ(runtime.GetSystem<RenderWorld>().Effects().size(), 0u);

    // Renderers are listed while enabled and active.
    MeshRenderer& body = runtime.CreateGameObject("Body").AddComponent<MeshRenderer>();
    RenderWorld& world = runtime.GetSystem<RenderWorld>();
    ASSERT_EQ(world.Renderers().size(), 1u);
    // Tries the two conditions one at a time: first disabled on an active object, then enabled on
    // an inactive one. Either is enough to take the renderer off the list.
    body.SetEnabled(false);
    EXPECT_TRUE(world.Renderers().empty());
    body.SetEnabled(true);
    body.GetGameObject().SetActive(false);
    EXPECT_TRUE(world.Renderers().empty());
}

}  // namespace
}  // namespace Engine
