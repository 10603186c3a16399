/*
 * Checks 2D trigger contacts and body movement through whole runtime frames. A fixture holds a
 * still trigger area; coins are placed by setting their transforms, a frame is run after each
 * move, and the callbacks append to one shared journal that the tests compare whole, order
 * included. The last test uses no colliders: it runs a table of bodies, each in its own runtime,
 * and compares where they end up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"

namespace Engine {
namespace {

using Journal = std::vector<std::string>;

// Notes every 2D trigger call; the counter kind also hides what enters it, as the money counter does.
class Catcher : public Component, public ITriggerExit2DHandler {
public:
    Catcher(Journal& journal, bool hidesArrivals) : _journal(&journal), _hidesArrivals(hidesArrivals) {}
    void OnTriggerEnter2D(Collider2D& other) override {
        Note("enter", other);
        if (_hidesArrivals) other.GetGameObject().SetActive(false);
    }
    void OnTriggerExit2D(Collider2D& other) override { Note("exit", other); }

private:
    void Note(const char* what, Collider2D& other) {
        _journal->push_back(GetGameObject().Name() + " " + what + " " + other.GetGameObject().Name());
    }
    Journal* _journal;
    bool _hidesArrivals;
};

struct CoinFixture : ::testing::Test {
    // Declared before the runtime and so destroyed after it, because the Catcher components keep a
    // pointer to it.
    Journal journal;
    Runtime runtime;
    GameObject* counter = nullptr;

    CoinFixture() {
        counter = &runtime.CreateGameObject("Counter");
        counter->GetTransform().SetPosition({500, 800, 0});
        counter->AddComponent<Rigidbody2D>().SetGravityScale(0);
        BoxCollider2D& area = counter->AddComponent<BoxCollider2D>();
        area.SetIsTrigger(true);
        // Centred on (500, 800), so it covers x 450 to 550 and y 750 to 850. A coin of 20 by 20
        // meets it while its centre is less than 60 away on both axes.
        area.SetSize({100, 100});
    }
    GameObject& Coin(const std::string& name, const Vector3& position) {
        GameObject& coin = runtime.CreateGameObject(name);
        coin.GetTransform().SetPosition(position);
        coin.AddComponent<BoxCollider2D>().SetSize({20, 20});
        coin.AddComponent<Catcher>(journal, false);
        return coin;
    }
    // Flies the coin in a straight line over frames, the way a move tween does.
    void Fly(GameObject& coin, const Vector3& from, const Vector3& to, int frames) {
        // Runs frames + 1 frames, both end points included; frames must be above 0 because it is
        // divided by.
        for (int i = 0; i <= frames; ++i) {
            coin.GetTransform().SetPosition(from + (to - from) * (float(i) / float(frames)));
            runtime.Frame();
        }
    }
};

TEST_F(CoinFixture, ACoinFlyingThroughTheCounterEntersAndExitsOnceOnBothSides) {
    counter->AddComponent<Catcher>(journal, false);
    GameObject& coin = Coin("Coin", {100, 100, 0});
    // Each frame moves the coin by (20, 35). Frame i = 20 is exactly at the counter, 19 and 21 are
    // 35 away in y, and 18 and 22 are 70 away, so the contact lasts three frames and must still be
    // told once.
    Fly(coin, {100, 100, 0}, {900, 1500, 0}, 40);
    EXPECT_EQ(journal, (Journal{"Counter enter Coin", "Coin enter Counter", "Counter exit Coin", "Coin exit Counter"}));
    EXPECT_EQ(counter->GetTransform().Position(), Vector3(500, 800, 0)) << "a gravity scale of 0 holds it still";
}

TEST_F(CoinFixture, ACounterThatHidesEachArrivalCountsEveryCoinOnce) {
    counter->AddComponent<Catcher>(journal, true);
    GameObject& first = Coin("First", {100, 100, 0});
    GameObject& second = Coin("Second", {900, 100, 0});
    // Both coins arrive in the same step, i = 19, so hiding the first must not disturb the enter
    // of the second.
    for (int i = 0; i <= 20; ++i) {
        const float t = float(i) / 20.0f;
        first.GetTransform().SetPosition(Vector3(100, 100, 0) + (Vector3(500, 800, 0) - Vector3(100, 100, 0)) * t);
        second.GetTransform().SetPosition(Vector3(900, 100, 0) + (Vector3(500, 800, 0) - Vector3(900, 100, 0)) * t);
        runtime.Frame();
    }
    // Hidden inside the counter's own enter: the coin never heard the enter, so it hears no exit.
    EXPECT_EQ(journal, (Journal{"Counter enter First", "Counter exit First", "Counter enter Second", "Counter exit Second"}));
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_FALSE(second.ActiveSelf());
}

TEST_F(CoinFixture, AContactNeedsASimulatedBodyOnOneSide) {
    GameObject& coin = Coin("Coin", {500, 800, 0});
    runtime.Frame();
    EXPECT_EQ(Physics2D::World().ContactCount(), 1);
    // The body stays on the counter but no longer counts, so the next step ends the contact. Only
    // the coin has a Catcher, hence the one-sided journal.
    counter->GetComponent<Rigidbody2D>()->SetSimulated(false);
    runtime.Frame();
    EXPECT_EQ(journal, (Journal{"Coin enter Counter", "Coin exit Counter"}));
    counter->GetComponent<Rigidbody2D>()->SetEnabled(false);
    coin.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static);
    runtime.Frame();
    EXPECT_EQ(Physics2D::World().ContactCount(), 1) << "the coin's own body is enough";
}

TEST(Physics2D, BodiesMoveByTheirTypeAndGravityScale) {
    struct Case {
        const char* name;
        RigidbodyType2D type;
        float gravityScale;
        Vector2 velocity;
        Vector2 after;  // position after 10 steps of 0.1 s with gravity (0, -10)
    };
    // Velocity is updated before position, so step n adds n * g * 0.01 and ten steps add 55 of
    // these: -5.5, or -11 at twice the gravity. The kinematic body ignores gravity and covers (3,
    // 1) in its one second.
    const Case cases[] = {
        {"dynamic", RigidbodyType2D::Dynamic, 1, {0, 0}, {0, -10 * 0.01f * 55}},
        {"twice the gravity", RigidbodyType2D::Dynamic, 2, {0, 0}, {0, -20 * 0.01f * 55}},
        {"kinematic with a velocity", RigidbodyType2D::Kinematic, 1, {3, 1}, {3, 1}},
        {"static", RigidbodyType2D::Static, 1, {0, 0}, {0, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        RuntimeSettings settings;
        settings.fixedDeltaTime = 0.1f;
        Runtime runtime(settings);
        Physics2D::SetGravity({0, -10});
        GameObject& object = runtime.CreateGameObject("Body");
        Rigidbody2D& body = object.AddComponent<Rigidbody2D>();
        body.SetBodyType(test.type);
        body.SetGravityScale(test.gravityScale);
        body.SetVelocity(test.velocity);
        for (int i = 0; i < 10; ++i) runtime.Frame();
        EXPECT_NEAR(object.GetTransform().Position().x, test.after.x, 1e-4f);
        EXPECT_NEAR(object.GetTransform().Position().y, test.after.y, 1e-4f);
    }
}

}  // namespace
}  // namespace Engine
