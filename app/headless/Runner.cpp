#include "app/headless/Runner.h"

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/camera/CameraRig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/core/GameObject.h"
#include "engine/device/Haptics.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "app/bot/AutoPlayer.h"
#include "app/bot/LevelTour.h"
#include "app/common/GameHost.h"
#include "app/common/LogLines.h"
#include "app/common/PreferencesChoice.h"
#include "app/common/TextFile.h"
#include "app/headless/Difficulty.h"
#include "app/headless/Validator.h"
#include "app/headless/ZoneTapper.h"
#include "engine/content/ContentSceneSource.h"
#include "game/data/ConstPrm.h"
#include "game/scenes/ScenesDataConfig.h"
#include "app/common/SceneQuery.h"
#include "game/events/EventTrace.h"
#include "game/presentation/FeedbackTrace.h"

namespace App {

namespace {

std::string Format(const char* pattern, double a, double b = 0, double c = 0) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

std::string Vec(const Engine::Vector3& v) { return Format("(%.3f, %.3f, %.3f)", v.x, v.y, v.z); }

// Names and texts come from content files: shown as log lines show them, so a name holding a line
// break cannot make a trace line of its own.
std::string Shown(std::string_view text) {
    std::string shown;
    Engine::AppendPrintable(shown, text);
    return shown;
}

// Everything --trace prints beside the log: objects coming and going, animator calls, the live
// camera, UI values, the haptic impulses that reach the device, and the watched objects' positions.
class RunnerTrace final : public Engine::IRuntimeObserver,
                          public Engine::IAnimatorObserver,
                          public Engine::ICameraRigObserver,
                          public Engine::IUiObserver,
                          public Engine::IHaptics {
public:
    RunnerTrace(Engine::Runtime& runtime, std::ostream& out, const std::vector<std::string>& watch)
        : _runtime(runtime), _out(out), _watch(watch), _lastWatched(watch.size()) {}

    void OnObjectCreated(Engine::GameObject& object) override { Line() << "created " << Shown(PathOf(object)) << '\n'; }
    void OnObjectDestroyed(Engine::GameObject& object) override { Line() << "destroyed " << Shown(PathOf(object)) << '\n'; }
    void OnObjectActiveChanged(Engine::GameObject& object, bool active) override {
        Line() << (active ? "activated " : "deactivated ") << Shown(PathOf(object)) << '\n';
    }

    void OnAnimatorCall(const Engine::Animator&, const Engine::AnimatorCallInfo& call) override {
        static const char* const CALLS[] = {"SetTrigger", "ResetTrigger", "SetBool", "SetFloat", "SetInteger", "SetLayerWeight"};
        auto& line = Line() << "animator " << Shown(call.objectName) << ' ' << CALLS[int(call.call)] << ' ';
        if (call.call == Engine::AnimatorCall::SetLayerWeight) line << call.layer;
        else line << Shown(call.parameter);
        if (call.call != Engine::AnimatorCall::SetTrigger && call.call != Engine::AnimatorCall::ResetTrigger)
            line << ' ' << Format("%.3f", call.value);
        line << '\n';
    }

    void OnLiveCameraChanged(const Engine::LiveCameraReport& r) override {
        Line() << "camera " << (r.camera.empty() ? "(none)" : Shown(r.camera)) << " priority " << r.priority << " offset "
               << Vec(r.followOffset) << " noise " << Format("%.3f %.3f", r.amplitudeGain, r.frequencyGain) << " lookat "
               << (r.lookAt.empty() ? "(none)" : Shown(r.lookAt)) << '\n';
    }

    void OnTextChanged(Engine::Text& text, const std::string& value) override {
        Line() << "text " << Shown(PathOf(text.GetGameObject())) << " \"" << Shown(value) << "\"\n";
    }
    void OnFillChanged(Engine::Image& image, float fill) override {
        Line() << "fill " << Shown(PathOf(image.GetGameObject())) << ' ' << Format("%.3f", fill) << '\n';
    }
    void OnInteractableChanged(Engine::Button& button, bool interactable) override {
        Line() << "interactable " << Shown(PathOf(button.GetGameObject())) << ' ' << (interactable ? "true" : "false") << '\n';
    }

    // Stands in for the phone's haptics device: "haptic <impulse>".
    void Play(Engine::HapticImpulse impulse) override { Line() << "haptic " << Engine::HapticImpulseName(impulse) << '\n'; }

    // The feedback the presentation gives: "feedback <kind> [<object path>] [<detail>]".
    void Feedback(std::string_view kind, const Engine::GameObject* object, std::string_view detail) {
        auto& line = Line() << "feedback " << kind;
        if (object) line << ' ' << Shown(PathOf(*object));
        if (!detail.empty()) line << ' ' << detail;
        line << '\n';
    }

    // After each frame: the frame's sounds, then the watched objects whose position or yaw changed.
    void AfterFrame(const Engine::RecordingAudio& sounds) {
        for (const Engine::RecordingAudio::Played& played : sounds) {
            auto& line = Line() << "sound " << played.clip;
            if (played.pitch != 1) line << " pitch " << Format("%.2f", played.pitch);
            if (played.loop) line << " loop";
            line << '\n';
        }
        if (sounds.Overflow() > 0) Line() << "sound ... " << sounds.Overflow() << " more\n";
        for (size_t i = 0; i < _watch.size(); ++i) {
            Engine::GameObject* object = FindObject(_runtime, _watch[i]);
            std::string state = "absent";
            if (object) {
                const Engine::Transform& t = object->GetTransform();
                state = Vec(t.Position()) + " yaw " + Format("%.2f", Engine::Math::EulerAngles(t.Rotation()).y);
            }
            if (state == _lastWatched[i]) continue;
            _lastWatched[i] = state;
            Line() << "watch " << Shown(_watch[i]) << ' ' << state << '\n';
        }
    }

private:
    std::ostream& Line() { return _out << _runtime.FrameCount() << " trace "; }

    Engine::Runtime& _runtime;
    std::ostream& _out;
    const std::vector<std::string>& _watch;
    std::vector<std::string> _lastWatched;
};

// The answers the tap feedback gives: printed with --trace, counted for the tapper's report.
struct FeedbackTally {
    RunnerTrace* print = nullptr;
    int taken = 0;
    std::map<std::string, int, std::less<>> refused;  // by reason

    static void OnFeedback(void* context, std::string_view kind, const Engine::GameObject* object, std::string_view detail) {
        auto& tally = *static_cast<FeedbackTally*>(context);
        if (tally.print) tally.print->Feedback(kind, object, detail);
        if (kind == "accepted") ++tally.taken;
        else if (kind == "refused") ++tally.refused[std::string(detail)];
    }
    // "<frame> tapper: N taps, T taken, R refused (P %): <reason> n, ..."
    void Report(const ZoneTapper& tapper, uint64_t frame, std::ostream& out) const {
        int refusedTaps = 0;
        for (const auto& [reason, count] : refused) refusedTaps += count;
        const int answered = taken + refusedTaps;
        out << frame << " tapper: " << tapper.Taps() << " taps, " << taken << " taken, " << refusedTaps << " refused ("
            << Format("%.1f", answered ? 100.0 * refusedTaps / answered : 0.0) << " %)";
        const char* separator = ": ";
        for (const auto& [reason, count] : refused) {
            out << separator << reason << ' ' << count;
            separator = ", ";
        }
        out << '\n';
    }
};

// The levels in playing order: the scene list asset, or without one the build list after the boot scene.
std::vector<std::string> LevelList(Engine::Runtime& runtime) {
    std::vector<std::string> levels;
    if (SceneListLevels(runtime.Content(), levels)) return levels;
    const auto& buildList = runtime.Scenes().BuildList();
    if (!buildList.empty()) levels.assign(buildList.begin() + 1, buildList.end());
    return levels;
}

// The bot's table, and for a tour its verdict, as "<frame> bot ..." lines.
int ReportBot(const AutoPlayer& bot, const LevelTour* tour, uint64_t frame, std::ostream& out) {
    const std::vector<LevelRun> rows = tour ? tour->Rows() : bot.Runs();
    std::istringstream table(FormatRunTable(rows));
    for (std::string line; std::getline(table, line);) out << frame << " bot " << line << '\n';
    int won = 0, lost = 0;
    for (const LevelRun& row : rows) {
        won += row.outcome == LevelOutcome::Won;
        lost += row.outcome == LevelOutcome::Lost;
    }
    out << frame << " bot " << BotStyleName(bot.Settings().style) << ": " << rows.size() << (rows.size() == 1 ? " level, " : " levels, ") << won << " won, "
        << lost << " lost, " << bot.TotalTaps() << " taps\n";
    if (!tour) return 0;
    const std::vector<std::string> problems = tour->Problems();
    for (const std::string& problem : problems) out << frame << " bot problem: " << problem << '\n';
    return problems.empty() ? 0 : 1;
}

}  // namespace

bool SceneListLevels(const Engine::ContentFolders& folders, std::vector<std::string>& levels) {
    Engine::ContentSceneSource content(folders);
    auto config = std::dynamic_pointer_cast<Services::Data::Scenes::ScenesDataConfig>(content.LoadAsset("ScenesDataConfig"));
    if (!config) return false;
    levels.clear();
    for (const auto& entry : config->Scenes()) levels.push_back(entry.SceneName());
    return true;
}

int RunHeadless(const RunnerOptions& options, std::ostream& out, std::vector<LevelRun>* rows) {
    if (options.validate) return ValidateContent(Engine::ContentFolders(options.contentDirs), options.validateFiles, out);
    if (options.difficulty) return MeasureDifficulty(options, out);
    Engine::TouchScript script;
    if (!options.touchScript.empty()) {
        std::string error;
        if (!ReadTouchScriptFile(options.touchScript, script, error)) {
            out << "0 error " << error << '\n';
            return 2;
        }
    }

    LogLines log(out, LineEnd::Newline);
    log.WatchFor(options.untilLog);
    // The store outlives the runtime: components may still use it while their scenes unload.
    Engine::PosixFileSystem fileSystem;
    PreferencesChoice prefsChoice;
    prefsChoice.path = options.prefsFile;
    const std::unique_ptr<Engine::IPreferencesBackend> prefsBackend = OpenPreferences(prefsChoice, fileSystem);

    GameHostSettings settings;
    settings.content = Engine::ContentFolders(options.contentDirs);
    settings.scene = options.scene;
    settings.level = options.level;
    settings.fixedDeltaTime = options.deltaTime;
    settings.seed = options.seed;
    settings.loadFrames = options.loadFrames;
    // Headless runs draw nothing and nobody holds a phone: no renderer, silent absent services.
    // The sound output records what each frame played, for the trace.
    Engine::RecordingAudio sounds;
    Engine::PlatformServices services;
    services.preferences = prefsBackend.get();
    services.audio = &sounds;
    GameHost host(settings, services);
    Engine::Runtime& runtime = host.GetRuntime();
    log.SetRuntime(&runtime);
    RunnerTrace trace(runtime, out, options.watch);
    // The trace dies before the runtime: take it off on every way out, so unloading scenes calls
    // no observer that is gone.
    struct ObserversOff {
        Engine::Runtime& runtime;
        ~ObserversOff() {
            runtime.SetObserver(nullptr);
            runtime.GetSystem<Engine::AnimatorSystem>().SetObserver(nullptr);
            runtime.GetSystem<Engine::CameraRig>().SetObserver(nullptr);
            runtime.GetSystem<Engine::UiSystem>().SetObserver(nullptr);
            runtime.GetSystem<Engine::HapticsSystem>().SetBackend(nullptr);
        }
    } observersOff{runtime};
    struct FeedbackOff {
        ~FeedbackOff() { Presentation::FeedbackTrace::SetSink(nullptr, nullptr); }
    } feedbackOff;
    FeedbackTally feedback;
    if (options.trace) feedback.print = &trace;
    if (options.trace || options.tapperEvery > 0) Presentation::FeedbackTrace::SetSink(&FeedbackTally::OnFeedback, &feedback);
    if (options.trace) {
        runtime.SetObserver(&trace);
        runtime.GetSystem<Engine::AnimatorSystem>().SetObserver(&trace);
        runtime.GetSystem<Engine::CameraRig>().SetObserver(&trace);
        runtime.GetSystem<Engine::UiSystem>().SetObserver(&trace);
        runtime.GetSystem<Engine::HapticsSystem>().SetBackend(&trace);
    }
    EventLines events(runtime, out, LineEnd::Newline);
    if (options.events) Services::Events::EventTrace::SetSink(&EventLines::Print, &events);
    // The sink points at this frame's locals: take it off on every way out.
    struct EventsOff {
        ~EventsOff() { Services::Events::EventTrace::SetSink(nullptr, nullptr); }
    } eventsOff;

    if (!host.Start()) return 2;
    const std::string& first = host.FirstScene();
    std::vector<std::string> levels;
    if (options.autoplayAll || options.tourFrom >= 0) levels = LevelList(runtime);
    // A tour from a given level: the save names it, as after winning the one before. Set before
    // the first frame, in which the boot scene reads it; checked first, so a bad index is never saved.
    if (options.tourFrom >= 0) {
        if (size_t(options.tourFrom) >= levels.size()) {
            out << "0 error --tour-from: " << options.tourFrom << " is past the last level (the list has " << levels.size()
                << (levels.size() == 1 ? " level" : " levels") << ", from index 0)\n";
            return 2;
        }
        host.Prefs().SetInt(Services::Data::ConstPrm::PrefsKey::NEXT_LEVEL_SCENE_NAME, int32_t(options.tourFrom));
    }

    Engine::HeadlessPlatform platform(runtime, std::move(script));
    platform.SetTargetResolver([&runtime](const std::string& name, Engine::Vector2& pixel) {
        return ResolveTouchTarget(runtime, name, pixel);
    });
    std::optional<AutoPlayer> bot;
    std::optional<LevelTour> tour;
    if (!options.autoplay.empty()) {
        AutoPlayerSettings botSettings;
        ParseBotStyle(options.autoplay, botSettings.style);
        botSettings.reactionFrames = options.botReaction;
        // On a tour a lost level is left as it is and the tour moves on.
        botSettings.restartOnLose = !options.autoplayAll;
        bot.emplace(runtime, botSettings);
        if (options.autoplayAll) tour.emplace(runtime, *bot, levels, size_t(options.tourLevels));
    }
    std::optional<ZoneTapper> tapper;
    if (options.tapperEvery > 0) tapper.emplace(runtime, options.tapperEvery);
    const uint64_t frames = options.autoplayAll && !options.framesGiven ? 1000000 : options.frames;
    bool met = false;
    for (uint64_t frame = 0; frame < frames && !met; ++frame) {
        if (bot) bot->BeforeFrame();
        if (tapper) tapper->BeforeFrame();
        platform.Step();
        if (options.trace) trace.AfterFrame(sounds);
        if (frame == 0 && runtime.Scenes().ActiveScene().Name() != first) return 2;  // the start scene did not load
        met = log.Seen() || (!options.untilScene.empty() && runtime.Scenes().ActiveScene().Name() == options.untilScene);
        if (runtime.QuitRequested()) break;
        if (tour && tour->AfterFrame()) break;
    }
    int botStatus = 0;
    if (tapper) feedback.Report(*tapper, runtime.FrameCount(), out);
    if (bot) botStatus = ReportBot(*bot, tour ? &*tour : nullptr, runtime.FrameCount(), out);
    if (bot && rows) *rows = tour ? tour->Rows() : bot->Runs();
    runtime.Quit();
    if (tour) return botStatus;
    const bool hasStopCondition = !options.untilLog.empty() || !options.untilScene.empty();
    return !hasStopCondition || met ? 0 : 1;
}

}  // namespace App
