// The scene catalogue's answers over a stored resume point, the settings holder and the loaders,
// each on a small scene from tests/game/fixtures/catalogue.

#include <gtest/gtest.h>

#include "engine/content/ContentSceneSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/device/Prefs.h"
#include "game/data/ConstPrm.h"
#include "game/data/GameSettings.h"
#include "game/level/GameEntityManager.h"
#include "game/scenes/NextSceneLoader.h"
#include "game/scenes/SceneDataManager.h"
#include "game/scenes/SimpleLoader.h"

namespace Testing {
namespace {

using Services::Data::GameSettings::GameSettings;
using Services::Data::Scenes::SceneDataManager;
// The tests write this key directly to set up a resume point without going through SaveScene.
const char* const KEY = Services::Data::ConstPrm::PrefsKey::NEXT_LEVEL_SCENE_NAME;

// Opens one catalogue scene per test in a real runtime, with the scenes read from the fixture
// directory.
struct CatalogueFixture : ::testing::Test {
    Engine::Runtime runtime;
    // The initialiser sets the runtime's content directory and passes the same path to the source
    // in one expression. It needs the runtime to be constructed already, so the two members must
    // keep this order.
    Engine::ContentSceneSource content{runtime.Content() = std::string(TAPEWISE_SOURCE_DIR) + "/tests/game/fixtures/catalogue"};
    void SetUp() override { ASSERT_TRUE(content.Attach(runtime.Scenes())); }
    // Opens a fixture scene; its catalogue (if any) is the live one while the runtime lives.
    SceneDataManager& Open(const std::string& scene) {
        runtime.Scenes().LoadScene(scene);
        runtime.Frame();
        // A fatal assertion is allowed only in a function returning void, so this one, which
        // returns a reference, uses EXPECT.
        EXPECT_NE(SceneDataManager::Instance(), nullptr);
        return *SceneDataManager::Instance();
    }
};

TEST_F(CatalogueFixture, NextSceneFollowsTheStoredIndexAndWrapsAfterTheLast) {
    SceneDataManager& catalogue = Open("Three");
    struct Case {
        const char* stored;  // nullptr: nothing stored
        const char* next;
        const char* log;  // the one line GetNextScene writes
        int storedAfter;
    };
    // The list is A, B, C at indices 0 to 2, and the answer is the entry after the stored one.
    // Stored 1 gives 2, so C; stored 2 gives 3, past the end, so A. Stored -1 gives 0, a valid
    // entry, so A comes with the ordinary line, while -5 gives -4 and A comes with the range
    // warning instead.
    const Case cases[] = {
        {"0", "B", "Return next Level B", 0},
        {"1", "C", "Return next Level C", 1},
        {"2", "A", "Return next Level A", 2},  // the last level: wraps to the first
        {"9", "A", "Return next Level A", 9},  // past the end wraps too
        {"-1", "A", "Return next Level A", -1},
        {nullptr, "A", "Scene not found!!! Return is default index:0 name: A", 0},
        {"-5", "A", "SceneDataManager: the stored scene index -5 is outside the scene list (0..2); using the first scene A", -5},
    };
    for (const Case& c : cases) {
        // Clears the value left by the previous case, which the nullptr case depends on.
        Engine::Prefs::DeleteKey(KEY);
        if (c.stored) Engine::Prefs::SetInt(KEY, std::stoi(c.stored));
        // A new capture for each case, opened after the store is prepared, so its one entry can
        // only come from GetNextScene.
        Engine::LogCapture log;
        EXPECT_EQ(catalogue.GetNextScene(), c.next) << (c.stored ? c.stored : "none");
        ASSERT_EQ(log.Entries().size(), 1u) << (c.stored ? c.stored : "none");
        EXPECT_EQ(log.Entries()[0].text, c.log);
        // With nothing stored, the call itself writes 0; the default of 12345 would show up if it
        // had not.
        EXPECT_EQ(Engine::Prefs::GetInt(KEY, 12345), c.storedAfter) << "GetNextScene stores only when nothing was stored";
    }
}

TEST_F(CatalogueFixture, StartSceneIsTheSavedOneOrTheFirstWithAWarningWhenTheIndexHasNoEntry) {
    SceneDataManager& catalogue = Open("Three");
    Engine::Prefs::DeleteKey(KEY);
    EXPECT_EQ(catalogue.GetAppStartScene(), "A") << "first run: the first scene";
    Engine::Prefs::SetInt(KEY, 2);
    EXPECT_EQ(catalogue.GetAppStartScene(), "C");
    Engine::LogCapture log;
    // Three scenes make 2 the last valid index, so 3 is the smallest one that falls outside.
    Engine::Prefs::SetInt(KEY, 3);  // the list was shortened since this was written
    EXPECT_EQ(catalogue.GetAppStartScene(), "A");
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "stored scene index 3 is outside the scene list (0..2)"), 1);
    catalogue.SaveScene("B");
    EXPECT_EQ(Engine::Prefs::GetInt(KEY), 1) << "the next save corrects the stored value";
}

TEST_F(CatalogueFixture, SaveSceneStoresListedScenesOnlyAndLogsIt) {
    SceneDataManager& catalogue = Open("Three");
    Engine::Prefs::SetInt(KEY, 0);
    Engine::LogCapture log;
    catalogue.SaveScene("C");
    // An unlisted name leaves the index at 2 from the save before it and adds only a warning.
    catalogue.SaveScene("Nowhere");
    EXPECT_EQ(Engine::Prefs::GetInt(KEY), 2);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].text, "[SAVE SCENE]: C index: 2");
    EXPECT_EQ(log.Entries()[1].text, "NOT SAVE SCENE: scene name not found!!!");
    EXPECT_EQ(log.Entries()[1].level, Engine::LogLevel::Warning);
    log.Clear();
    // Only the warning matters here, so the result is dropped. The log was cleared first, so the
    // count of one belongs to this lookup and not to the failed save.
    const auto& testSettings = catalogue.GetCurrentSceneLevelSettings("Nowhere");
    (void)testSettings;
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "NOT SAVE SCENE: scene name not found!!!"), 1)
        << "a settings lookup warns with the same text";
}

// A name listed more than once has no single index, so saving it leaves the stored value alone,
// just as an unknown name does.
TEST_F(CatalogueFixture, DuplicateNamesCountAsNotFoundAndAOneSceneListAlwaysNamesItself) {
    SceneDataManager& twice = Open("Twice");
    Engine::Prefs::SetInt(KEY, 2);
    twice.SaveScene("A");
    EXPECT_EQ(Engine::Prefs::GetInt(KEY), 2);
    twice.SaveScene("B");
    EXPECT_EQ(Engine::Prefs::GetInt(KEY), 2) << "B stands at index 2";

    // The fixture's runtime stays alive meanwhile, so its catalogue is still registered when the
    // second runtime opens a scene with another one.
    Engine::Runtime other;  // a new run: a fresh catalogue
    other.Content() = runtime.Content();
    Engine::ContentSceneSource content2{other.Content()};
    ASSERT_TRUE(content2.Attach(other.Scenes()));
    other.Scenes().LoadScene("One");
    other.Frame();
    // The first catalogue of the run is still the live one: the later one removed itself.
    EXPECT_EQ(SceneDataManager::Instance(), &twice);
}

TEST_F(CatalogueFixture, FixedStartSceneWinsWhateverIsStored) {
    SceneDataManager& catalogue = Open("Fixed");
    // A valid index is stored on purpose, to show that the fixed scene takes precedence over a
    // usable resume point.
    Engine::Prefs::SetInt(KEY, 0);
    EXPECT_EQ(catalogue.GetAppStartScene(), "Menu");
}

TEST_F(CatalogueFixture, AnEmptyListNamesNothingAndTheBootLoaderSaysSo) {
    SceneDataManager& catalogue = Open("Empty");
    Engine::LogCapture log;
    EXPECT_EQ(catalogue.GetAppStartScene(), "");
    EXPECT_EQ(catalogue.GetNextScene(), "");
    // Checked before the loader is added, so the silence is the catalogue's own and the error
    // further down is the loader's.
    EXPECT_TRUE(log.Entries().empty());
    Engine::GameObject& boot = runtime.CreateGameObject("Boot");
    boot.AddComponent<Services::Scenes::SimpleLoader>();
    runtime.Frame();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Boot: SimpleLoader has no start scene to load"), 1);
    // The loader stops after its error and does not queue a load without a scene name.
    EXPECT_FALSE(runtime.Scenes().IsLoadPending());
}

TEST_F(CatalogueFixture, SecondHoldersInALaterSceneRemoveThemselvesAndTheFirstStay) {
    // Opened before the first load, so it catches the configuration line of both the first holder
    // and the later one.
    Engine::LogCapture log;
    runtime.Scenes().LoadScene("Settings");
    runtime.Frame();
    GameSettings* first = GameSettings::Instance();
    ASSERT_NE(first, nullptr);
    // 12 differs from the construction default of 18, so the value must have come from the scene's
    // settings asset.
    EXPECT_FLOAT_EQ(first->GameProcessConfig()->PlayerSettings().AttackSettings().AttackDistance(), 12);
    EXPECT_TRUE(first->GameProcessConfig()->IsShowDebugUI());
    runtime.Scenes().LoadScene("SecondSettings");
    runtime.Frame();
    // One frame brings the scene in; the extra one lets the later holders' removal take effect
    // before the root objects are counted.
    runtime.Frame();
    EXPECT_EQ(GameSettings::Instance(), first) << "survived the load";
    EXPECT_EQ(runtime.Scenes().ActiveScene().RootObjects().size(), 0u) << "both later holders destroyed their objects";
    EXPECT_EQ(log.Count(Engine::LogLevel::Log, "Tuned (Services::Data::GameSettings::GameProcessConfig)"), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Log, "Defaults (Services::Data::GameSettings::GameProcessConfig)"), 1)
        << "the later holder logs its own asset before it goes";
}

// Builds the records without any asset, so these are the values a setting keeps when nothing
// overrides it.
TEST(GameSettingsTest, FreshRecordsHoldTheConstructionDefaults) {
    Services::Data::GameSettings::PlayerSettings player;
    EXPECT_FLOAT_EQ(player.AttackSettings().AttackDistance(), 18);
    EXPECT_FLOAT_EQ(player.AttackSettings().RotateSpeed(), 50);
    EXPECT_FLOAT_EQ(player.AttackSettings().MinRotateAngle(), 5);
    // The layer value is a bit mask: 9 is 1 + 8, so bits 0 and 3 are set, which the next line
    // confirms through Contains.
    EXPECT_EQ(player.AttackSettings().WrappedLayer().value, 9u);
    EXPECT_TRUE(player.AttackSettings().WrappedLayer().Contains(0) && player.AttackSettings().WrappedLayer().Contains(3));
    EXPECT_FLOAT_EQ(player.MovementSettings().Speed(), 2);
    EXPECT_FLOAT_EQ(player.HandsSettings().WrappingTime(), 1.5f);
    EXPECT_FLOAT_EQ(player.HandsSettings().WrappingPointOffset(), 1);
    EXPECT_FLOAT_EQ(player.HandsSettings().MoveTime(), 1);
    Services::Data::GameSettings::CameraSettings camera;
    EXPECT_FLOAT_EQ(camera.AmplitudeGain(), 3);
    EXPECT_FLOAT_EQ(camera.FrequencyGain(), 1000);
    EXPECT_EQ(camera.WrappingCameraOffset(), Engine::Vector3(0, 3, -6));
    EXPECT_FLOAT_EQ(camera.OffsetChangeSpeed(), 7);
}

TEST(SceneLoaderTest, AcceptsOnlyTheFirstRequestAndLogsInOrder) {
    // Declared before the runtime, which holds a pointer to it, so it is still there when the
    // runtime is destroyed.
    Engine::FunctionSceneSource scenes;
    Engine::Runtime runtime;
    scenes.Add("Here", [](Engine::Scene& s) { s.CreateGameObject("Control").AddComponent<Services::Scenes::NextSceneLoader>(); });
    scenes.Add("Next", [](Engine::Scene&) {});
    scenes.Add("Other", [](Engine::Scene&) {});
    runtime.Scenes().SetSource(&scenes);
    runtime.Scenes().SetBuildList(scenes.Names());
    runtime.Scenes().LoadScene("Here");
    runtime.Frame();
    // "Control" is the only object the scene creates, so it is the first root.
    auto* loader = runtime.Scenes().ActiveScene().RootObjects()[0]->GetComponent<Services::Scenes::NextSceneLoader>();
    EXPECT_EQ(loader->CurrentScene(), "Here");
    // Stretches the load over three frames, so the later requests arrive while the first is still
    // under way.
    runtime.Scenes().SetAsyncLoadFrames(3);

    Engine::LogCapture log;
    loader->LoadSceneAsync("Next");
    loader->LoadSceneAsync("Other");
    // The direct load is refused as well as the second asynchronous one, so the two kinds of
    // request share one guard.
    loader->LoadScene("Other");
    // Five frames are enough for the three-frame load and for its completion line.
    for (int i = 0; i < 5; ++i) runtime.Frame();
    EXPECT_EQ(runtime.Scenes().ActiveScene().Name(), "Next");
    // Two entries in total also prove that the refused requests write nothing to the log.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].text, "Start load next scene...");
    EXPECT_EQ(log.Entries()[1].text, "Load scene Next completed!!!");
}

TEST(TickRegistryTest, AnIdKeepsItsFirstEntityAndRemovalClearsBothTables) {
    using namespace Gameplay::Level::GameEntity;
    // Implements both interfaces, so a single AddEntity call can be seen to enter the object in
    // the update table and the fixed update table.
    struct Both : ITick, IFixedTick {
        int ticks = 0, fixedTicks = 0;
        void OnUpdate() override { ++ticks; }
        void OnFixedUpdate() override { ++fixedTicks; }
    } a, b;
    GameEntityManager registry;
    // The tables are static and shared by every registry object, so entries left by earlier code
    // must go before anything is counted.
    registry.Clear();
    GameEntityManager::AddEntity(&a, 7);
    // Id 7 already belongs to a, so b is ignored and does not replace it; its tick count stays 0
    // below.
    GameEntityManager::AddEntity(&b, 7);
    registry.OnUpdate();
    registry.OnFixedUpdate();
    EXPECT_EQ(a.ticks, 1);
    EXPECT_EQ(a.fixedTicks, 1);
    EXPECT_EQ(b.ticks, 0);
    // Removing an id that was never added has no effect. Removing 7 afterwards empties both
    // tables, since a was the only entity entered.
    GameEntityManager::RemoveEntity(99);
    GameEntityManager::RemoveEntity(7);
    EXPECT_EQ(GameEntityManager::TickCount(), 0);
    EXPECT_EQ(GameEntityManager::FixedTickCount(), 0);
}

}  // namespace
}  // namespace Testing
