#include "app/headless/Validator.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>

#include "app/common/SceneQuery.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/camera/CutscenePlayer.h"
#include "engine/camera/TimelineLibrary.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/JsonFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/levels/LevelRules.h"
#include "game/scenes/ScenesDataConfig.h"

namespace App {

namespace {

using Engine::Content::Json;

// What a scene-wide problem names in place of an object.
constexpr const char* WHOLE_SCENE = "(scene)";
// Where the scene list lives among the settings.
constexpr const char* SCENE_LIST_ASSET = "ScenesDataConfig";

// Collects what the content loader logs while the validator builds, so each becomes a line.
class LoaderLog final : public Engine::ILogSink {
public:
    LoaderLog() { Engine::Log::AddSink(this); }
    ~LoaderLog() override { Engine::Log::RemoveSink(this); }
    void Write(Engine::LogLevel level, std::string_view text) override {
        if (level == Engine::LogLevel::Error) _errors.emplace_back(text);
    }
    // The errors logged since the last call.
    std::vector<std::string> Take() { return std::exchange(_errors, {}); }

private:
    std::vector<std::string> _errors;
};

class Report {
public:
    explicit Report(std::ostream& out) : _out(out) {}
    void Problem(const std::string& file, const std::string& object, const std::string& text) {
        _out << file << ": " << object << ": " << text << '\n';
        ++_problems;
    }
    void Warning(const std::string& file, const std::string& object, const std::string& text) {
        _out << file << ": " << object << ": warning: " << text << '\n';
        ++_warnings;
    }
    // A loader error already names its file and what in it.
    void LoaderError(const std::string& text) {
        _out << text << '\n';
        ++_problems;
    }
    int Problems() const { return _problems; }
    int Warnings() const { return _warnings; }

private:
    std::ostream& _out;
    int _problems = 0;
    int _warnings = 0;
};

// True when the scene file writes the game process's finishing effect as null: a level that has
// none on purpose. (A field left out is a mistake; the game warns either way.)
bool FinalEffectLeftOutOnPurpose(const std::string& path) {
    // Read as the loader read it; any problem of the file was reported then.
    Json doc;
    std::string why;
    if (!Engine::Content::ReadJsonFile(path, doc, why) || !doc.is_object() || !doc.contains("objects") ||
        !doc["objects"].is_array())
        return false;
    auto nullIn = [](const Json& fields) {
        return fields.is_object() && fields.contains("_levelFinalVFX") && fields["_levelFinalVFX"].is_null();
    };
    for (const Json& object : doc["objects"]) {
        if (!object.is_object()) continue;
        if (object.contains("components") && object["components"].is_array())
            for (const Json& component : object["components"])
                if (component.is_object() && component.value("type", "") == "GameProcess" && component.contains("fields") &&
                    nullIn(component["fields"]))
                    return true;
        if (object.contains("overrides") && object["overrides"].is_object())
            for (const auto& item : object["overrides"].items())
                if (item.value().is_object() && item.value().contains("GameProcess") && nullIn(item.value()["GameProcess"]))
                    return true;
    }
    return false;
}

template <class T>
std::vector<T*> AllOf(const Engine::Scene& scene) {
    std::vector<T*> found;
    scene.ForEachObject([&](Engine::GameObject& object) { object.GetComponents<T>(found); });
    return found;
}

// One line per finding of the rules, in their order.
void ReportFindings(const std::vector<Levels::Finding>& findings, const std::string& file, Report& report) {
    for (const Levels::Finding& finding : findings) {
        const std::string where = finding.object ? PathOf(*finding.object) : finding.entry.empty() ? WHOLE_SCENE : finding.entry;
        if (finding.warning) report.Warning(file, where, finding.text);
        else report.Problem(file, where, finding.text);
    }
}

// Every animator controller and timeline file the scene's objects name, loaded and checked as the
// game loads them (a controller when its animator is created, a timeline when its cut scene
// plays), with the game's own messages: a broken one is a problem here, not a line in the log in
// the middle of a level. A controller shared by several scenes is read and reported once.
void CheckAnimationFiles(Engine::Runtime& runtime, const Engine::Scene& scene, LoaderLog& log, Report& report) {
    Engine::ControllerLibrary& controllers = runtime.GetSystem<Engine::AnimatorSystem>().Controllers();
    for (Engine::Animator* animator : AllOf<Engine::Animator>(scene))
        if (!animator->ControllerName().empty()) controllers.Load(animator->ControllerName());
    Engine::TimelineLibrary& timelines = runtime.GetSystem<Engine::TimelineLibrary>();
    for (Engine::CutscenePlayer* player : AllOf<Engine::CutscenePlayer>(scene))
        if (!player->TimelineFile().empty()) timelines.Check(player->TimelineFile(), scene);
    for (const std::string& error : log.Take()) report.LoaderError(error);
}

// Builds the scene file (scenes/<name>.json of the content folders, or a file given as it is) and
// checks it; level: a level, not the boot scene.
void CheckScene(Engine::Runtime& runtime, Engine::ContentSceneSource& content, LoaderLog& log, const std::string& name,
                int buildIndex, bool level, const std::string& file, Levels::TapRules& rules, Report& report) {
    auto scene = std::make_unique<Engine::Scene>(runtime, name, buildIndex);
    const bool built = buildIndex >= 0 ? content.BuildScene(name, *scene) : content.BuildSceneFile(file, name, *scene);
    const std::vector<std::string> errors = log.Take();
    // The loader names a listed scene by its path in the folder: name it as the report does.
    const std::string loaderPath = content.Folders().PathOf("scenes", name);
    for (const std::string& error : errors)
        report.LoaderError(buildIndex >= 0 && error.rfind(loaderPath, 0) == 0 ? file + error.substr(loaderPath.size()) : error);
    if (!built) {
        if (errors.empty()) report.Problem(file, WHOLE_SCENE, "the scene does not load");
        return;
    }
    CheckAnimationFiles(runtime, *scene, log, report);
    std::vector<Levels::Finding> findings;
    if (level) Levels::CheckLevel(*scene, rules, [&] { return FinalEffectLeftOutOnPurpose(file); }, findings);
    else Levels::CheckBoot(*scene, rules, findings);
    ReportFindings(findings, file, report);
    scene.reset();
    log.Take();
}

}  // namespace

int ValidateContent(const Engine::ContentFolders& folders, const std::vector<std::string>& files, std::ostream& out) {
    Report report(out);
    LoaderLog log;
    Engine::Runtime runtime;
    runtime.Content() = folders;
    Engine::ContentSceneSource content(runtime.Content());
    const std::string buildFile = folders.PathOfFile("build.json");
    const std::string listFile = folders.PathOf("settings", SCENE_LIST_ASSET);

    std::vector<std::string> buildList;
    const bool haveBuildList = content.ReadBuildList(buildList);
    for (const std::string& error : log.Take()) report.LoaderError(error);
    if (!haveBuildList) report.Problem(buildFile, WHOLE_SCENE, "the build list does not load");

    // The scene list the catalogue plays, against the build list the scene manager loads from.
    auto list = std::dynamic_pointer_cast<Services::Data::Scenes::ScenesDataConfig>(content.LoadAsset(SCENE_LIST_ASSET));
    for (const std::string& error : log.Take()) report.LoaderError(error);
    std::set<std::string> listed;
    if (!list) {
        report.Problem(listFile, WHOLE_SCENE, "the scene list does not load");
    } else {
        std::vector<Levels::Finding> findings;
        Levels::CheckSceneList(*list, buildList, findings);
        ReportFindings(findings, listFile, report);
        for (const auto& entry : list->Scenes()) listed.insert(entry.SceneName());
    }

    // Every settings asset loads, also those no scene names yet: those of every folder, each name
    // once, as the first folder that has it gives it.
    std::error_code noThrow;
    std::vector<std::string> assets;
    for (const std::string& folder : folders.List())
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder) / "settings", noThrow))
            if (entry.path().extension() == ".json") assets.push_back(entry.path().stem().string());
    std::sort(assets.begin(), assets.end());
    assets.erase(std::unique(assets.begin(), assets.end()), assets.end());
    for (const std::string& asset : assets) {
        if (asset == SCENE_LIST_ASSET) continue;
        const std::string file = folders.PathOf("settings", asset);
        const bool loaded = content.LoadAsset(asset) != nullptr;
        const std::vector<std::string> errors = log.Take();
        for (const std::string& error : errors) report.Problem(file, "(asset)", error);
        if (!loaded && errors.empty()) report.Problem(file, "(asset)", "the asset does not load");
    }

    int scenes = 0, levels = 0;
    Levels::TapRules rules;
    for (size_t i = 0; i < buildList.size(); ++i) {
        const std::string file = folders.PathOf("scenes", buildList[i]);
        if (!std::filesystem::exists(file)) {
            report.Problem(buildFile, "scenes[" + std::to_string(i) + "]", "'" + buildList[i] + "' has no scene file " + file);
            continue;
        }
        if (i > 0 && list && !listed.count(buildList[i]))
            report.Warning(buildFile, "scenes[" + std::to_string(i) + "]", "'" + buildList[i] + "' is not in the scene list: no level leads to it");
        CheckScene(runtime, content, log, buildList[i], int(i), i > 0, file, rules, report);
        ++scenes;
        levels += i > 0;
    }
    // Files given by path are read exactly as named (any folder, any extension) and build with the
    // content folders' prefabs and settings.
    for (const std::string& file : files) {
        if (!std::filesystem::exists(file)) {
            report.Problem(file, WHOLE_SCENE, "no such file");
            continue;
        }
        const std::string name = std::filesystem::path(file).stem().string();
        CheckScene(runtime, content, log, name, -1, true, file, rules, report);
        ++scenes;
        ++levels;
    }

    if (report.Problems() > 0) {
        out << report.Problems() << (report.Problems() == 1 ? " problem" : " problems") << " in " << scenes << " scenes\n";
        return 1;
    }
    std::string shown;
    for (const std::string& folder : folders.List()) shown += (shown.empty() ? "" : " over ") + folder;
    out << "content " << shown << ": " << scenes << " scenes (" << levels << " levels) valid";
    if (report.Warnings() > 0) out << ", " << report.Warnings() << (report.Warnings() == 1 ? " warning" : " warnings");
    out << '\n';
    return 0;
}

}  // namespace App
