// The game's levels as shipped: the catalogue walks every level of the build list in order and
// wraps back to the first, and the scene list keeps the validator's rules; each level loads from
// the boot scene and runs without an error or a warning, keeps the validator's level rules, and has
// one player, one set of screens and an inactive finishing effect; across the list there are both
// kinds of area, a cut scene and at least two boss levels. Whether each level can be won and lost
// is the player bot's check.

#include <gtest/gtest.h>

#include "app/common/SceneQuery.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/DataManager.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleEffect.h"
#include "game/data/GameSettings.h"
#include "game/enemies/EnemyBoss.h"
#include "game/enemies/EnemyContainer.h"
#include "game/enemies/EnemyContainerWithAlternateActivation.h"
#include "game/level/StartPlayCadScene.h"
#include "game/levels/LevelRules.h"
#include "game/player/PlayerController.h"
#include "game/scenes/SceneDataManager.h"
#include "game/scenes/ScenesDataConfig.h"
#include "game/ui/GameViewController.h"

namespace Testing {
namespace {

using Gameplay::Level::Character::Enemies::EnemyBoss;
using Gameplay::Level::Character::Enemies::EnemyContainer;
using Gameplay::Level::Character::Enemies::EnemyContainerWithAlternateActivation;

constexpr int MIN_LEVELS = 8;

struct LevelContentTest : ::testing::Test {
    const std::string folder = std::string(TAPEWISE_SOURCE_DIR) + "/content";
    Engine::Runtime runtime;
    Engine::ContentSceneSource source{runtime.Content() = folder};

    void SetUp() override {
        // A fresh start of the game: the data manager of an earlier test's run has shut down.
        Services::Data::DataManager::ResetStaticsForTests();
        ASSERT_TRUE(source.Attach(runtime.Scenes()));
        runtime.Scenes().LoadScene("Boot");
        // The boot loader opens the first level of a fresh save on its own.
        for (int frame = 0; frame < 10 && BootIsActive(); ++frame) runtime.Frame();
        ASSERT_NE(Services::Data::Scenes::SceneDataManager::Instance(), nullptr);
    }

    bool BootIsActive() {
        const std::string& active = runtime.Scenes().ActiveScene().Name();
        return active == "Untitled" || active == "Boot";
    }

    // The catalogue's levels in playing order, from the first until the progression wraps.
    std::vector<std::string> CatalogueOrder() {
        auto& catalogue = *Services::Data::Scenes::SceneDataManager::Instance();
        std::vector<std::string> order{catalogue.GetAppStartScene()};
        for (int guard = 0; guard < 100; ++guard) {
            catalogue.SaveScene(order.back());
            std::string next = catalogue.GetNextScene();
            if (next == order.front()) break;
            order.push_back(next);
        }
        return order;
    }
};

template <class T>
int CountObjectsWith(const Engine::Scene& scene) {
    int count = 0;
    scene.ForEachObject([&](Engine::GameObject& object) {
        if (object.GetComponent<T>()) ++count;
    });
    return count;
}

Engine::GameObject* FindRoot(const Engine::Scene& scene, const std::string& name) {
    for (Engine::GameObject* root : scene.RootObjects())
        if (root->Name() == name) return root;
    return nullptr;
}

TEST_F(LevelContentTest, TheCatalogueHoldsTheBuildListsLevelsInOrderAndWrapsToTheFirst) {
    std::vector<std::string> levels = runtime.Scenes().BuildList();
    ASSERT_FALSE(levels.empty());
    // The scene list keeps the validator's rules against the build list.
    auto list = std::dynamic_pointer_cast<Services::Data::Scenes::ScenesDataConfig>(source.LoadAsset("ScenesDataConfig"));
    ASSERT_NE(list, nullptr);
    std::vector<Levels::Finding> findings;
    Levels::CheckSceneList(*list, levels, findings);
    for (const Levels::Finding& finding : findings) ADD_FAILURE() << finding.entry << ": " << finding.text;
    EXPECT_EQ(levels.front(), "Boot");
    levels.erase(levels.begin());
    EXPECT_GE(int(levels.size()), MIN_LEVELS);
    EXPECT_EQ(CatalogueOrder(), levels);
}

TEST_F(LevelContentTest, EveryLevelLoadsCleanlyAndHasWhatItNeedsToBePlayed) {
    int bossLevels = 0, cutSceneLevels = 0, alternateAreas = 0, allAtOnceAreas = 0;
    for (const std::string& name : CatalogueOrder()) {
        SCOPED_TRACE(name);
        Engine::LogCapture log;
        runtime.Scenes().LoadScene(name);
        for (int frame = 0; frame < 5; ++frame) runtime.Frame();
        const Engine::Scene& scene = runtime.Scenes().ActiveScene();
        ASSERT_EQ(scene.Name(), name);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Warning), 0)
            << (log.Entries().empty() ? "" : log.Entries().back().text);

        // What the validator checks, on the level as it runs, with the boot scene's settings.
        const auto* settings = Services::Data::GameSettings::GameSettings::Instance();
        ASSERT_TRUE(settings && settings->GameProcessConfig());
        std::vector<Levels::Finding> findings;
        Levels::CheckLevel(scene, Levels::TapRules::Of(*settings->GameProcessConfig()), [] { return false; }, findings);
        for (const Levels::Finding& finding : findings)
            ADD_FAILURE() << (finding.object ? App::PathOf(*finding.object) : "(scene)") << ": " << finding.text;
        EXPECT_EQ(CountObjectsWith<Gameplay::Level::Character::Player::PlayerController>(scene), 1);
        EXPECT_EQ(CountObjectsWith<Gameplay::Level::UI::GameViewController>(scene), 1);

        // The confetti waits at the finish line until the level is won.
        Engine::GameObject* finish = FindRoot(scene, "FinishLine");
        ASSERT_NE(finish, nullptr);
        auto* confetti = finish->GetComponentInChildren<Engine::ParticleEffect>(true);
        ASSERT_NE(confetti, nullptr);
        EXPECT_FALSE(confetti->GetGameObject().ActiveSelf());

        std::vector<EnemyContainer*> areas;
        scene.ForEachObject([&](Engine::GameObject& object) {
            if (auto* area = object.GetComponent<EnemyContainer>()) areas.push_back(area);
        });
        EXPECT_GE(areas.size(), 1u);
        EXPECT_LE(areas.size(), 4u);
        for (EnemyContainer* area : areas) (dynamic_cast<EnemyContainerWithAlternateActivation*>(area) ? alternateAreas : allAtOnceAreas)++;
        bossLevels += CountObjectsWith<EnemyBoss>(scene) > 0;
        cutSceneLevels += CountObjectsWith<Gameplay::Level::CadScene::StartPlayCadScene>(scene) > 0;
    }
    EXPECT_GE(bossLevels, 2);
    EXPECT_GE(cutSceneLevels, 1);
    EXPECT_GE(alternateAreas, 1);
    EXPECT_GE(allAtOnceAreas, 1);
}

}  // namespace
}  // namespace Testing
