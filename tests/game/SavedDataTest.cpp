/*
 * Checks how the data manager singleton comes into being, how long it lives, and where its bank
 * and tutorial values are kept. Each test builds a runtime whose scenes are made by lambdas, loads
 * "First", and asks for the manager through its static Instance call. Depending on the scene, that
 * call creates a manager or finds the placed one. Loading "Second" or quitting then shows whether
 * the manager survives or answers null with a warning. The captured log and the object counts are
 * the evidence.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/device/Preferences.h"
#include "engine/device/PreferencesSystem.h"
#include "game/data/DataManager.h"

namespace Services::Data {
namespace {

// The object name is compared whole, so every character counts, brackets included.
const char* const SINGLETON_NAME = "[Services::Data::DataManager - Singleton)]";
const char* const SHUT_DOWN_WARNING =
    "[Singleton] Instance 'Services::Data::DataManager' already destroyed. Returning null.";

// Two scenes, "First" and "Second"; "First" may hold a data manager of its own. Every test starts
// the run afresh: the singleton's statics outlive a runtime.
struct SavedDataFixture : ::testing::Test {
    Engine::LogCapture log;
    // Declared before the runtime, which keeps a pointer to it, so it is destroyed after the
    // runtime.
    Engine::FunctionSceneSource source;
    Engine::Runtime runtime;
    // The "First" lambda reads this when the scene is built, so a test may set it after SetUp but
    // must do so before Load.
    bool firstHoldsAManager = false;

    void SetUp() override {
        DataManager::ResetStaticsForTests();
        source.Add("First", [this](Engine::Scene& scene) {
            scene.CreateGameObject("Level");
            if (firstHoldsAManager) scene.CreateGameObject("Placed").AddComponent<DataManager>();
        });
        source.Add("Second", [](Engine::Scene& scene) { scene.CreateGameObject("Level"); });
        runtime.Scenes().SetSource(&source);
        runtime.Scenes().SetBuildList({"First", "Second"});
    }
    void Load(const char* scene) {
        runtime.Scenes().LoadScene(scene);
        runtime.Frame();
    }
    // Looks in the active and the persistent scene, so a manager is counted whether it belongs to
    // the level or outlives it.
    int ObjectsNamed(const std::string& name) {
        int count = 0;
        for (Engine::Scene* scene : {&runtime.Scenes().ActiveScene(), &runtime.Scenes().PersistentScene()})
            scene->ForEachObject([&](Engine::GameObject& o) { count += o.Name() == name; });
        return count;
    }
};

TEST_F(SavedDataFixture, FirstRequestCreatesOneManagerThatSurvivesSceneLoads) {
    Load("First");
    // Taken before the first request, so the scene's own components are not counted as the
    // manager's.
    const int components = runtime.LiveComponentCount();

    DataManager* manager = DataManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->Bank(), nullptr);
    EXPECT_NE(manager->LevelTutorial(), nullptr);
    EXPECT_EQ(manager->GetGameObject().Name(), SINGLETON_NAME);
    EXPECT_EQ(runtime.LiveComponentCount(), components + 1);

    EXPECT_EQ(DataManager::Instance(), manager);
    EXPECT_EQ(runtime.LiveComponentCount(), components + 1) << "a second request creates nothing";

    // A Ref can tell that its object was destroyed, which the raw pointer cannot after a load.
    Engine::Ref<DataManager> ref(manager);
    Load("Second");
    ASSERT_TRUE(ref.IsValid()) << "the created manager survives the load";
    EXPECT_EQ(DataManager::Instance(), ref.Get());
    EXPECT_EQ(ObjectsNamed(SINGLETON_NAME), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(SavedDataFixture, ManagerPlacedInASceneIsTakenAndItsUnloadShutsTheSingletonDown) {
    firstHoldsAManager = true;
    Load("First");
    DataManager* manager = DataManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject().Name(), "Placed");
    EXPECT_NE(manager->Bank(), nullptr) << "a placed manager initialises on its own creation";
    EXPECT_EQ(ObjectsNamed(SINGLETON_NAME), 0);

    // The placed manager belongs to "First" and goes with it. The single request that follows
    // accounts for the single warning.
    Load("Second");
    EXPECT_EQ(DataManager::Instance(), nullptr);
    EXPECT_EQ(ObjectsNamed(SINGLETON_NAME), 0) << "nothing is created after shut-down";
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, SHUT_DOWN_WARNING), 1);
}

TEST_F(SavedDataFixture, AfterQuitEveryRequestWarnsAndAnswersNull) {
    Load("First");
    ASSERT_NE(DataManager::Instance(), nullptr);
    runtime.Quit();
    EXPECT_EQ(DataManager::Instance(), nullptr);
    EXPECT_EQ(DataManager::Instance(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, SHUT_DOWN_WARNING), 2);
}

TEST_F(SavedDataFixture, BankAndTutorialValuesLiveInThePreferencesStore) {
    Load("First");
    DataManager* manager = DataManager::Instance();
    ASSERT_NE(manager, nullptr);
    Engine::Preferences& prefs = runtime.GetSystem<Engine::PreferencesSystem>().Store();

    Player::PlayerBank& bank = *manager->Bank();
    EXPECT_EQ(bank.GetAmountMoney(), 0);
    bank.SaveMoney(250);
    bank.SaveMoney(100);
    EXPECT_EQ(bank.GetAmountMoney(), 100) << "saving replaces the amount";
    // The default of -7 differs from any amount saved here, so a missing key could not pass for a
    // stored value.
    EXPECT_EQ(prefs.GetInt("PlayerBank", -7), 100);

    Player::LevelTutorial& tutorial = *manager->LevelTutorial();
    // -1 means nothing is stored, which keeps a saved 0 distinguishable from a missing entry.
    EXPECT_EQ(tutorial.GetTutorValue("FirstTap"), -1);
    tutorial.SaveIntData("FirstTap", 0);
    EXPECT_EQ(tutorial.GetTutorValue("FirstTap"), 0);

    // Only integers read back as numbers.
    tutorial.SaveFloatData("Swipe", 3);
    EXPECT_EQ(prefs.GetFloat("Swipe", -7.0f), 3.0f);
    // The float is in the store, as the line above proves, yet the integer read treats it as
    // absent.
    EXPECT_EQ(tutorial.GetTutorValue("Swipe"), -1);
    tutorial.SaveStringData("Hint", "7");
    EXPECT_EQ(prefs.GetString("Hint"), "7");
    EXPECT_EQ(tutorial.GetTutorValue("Hint"), -1);
}

}  // namespace
}  // namespace Services::Data
