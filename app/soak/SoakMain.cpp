// tapewise-soak: the quick bot plays every level of the scene list in a loop, in one headless
// process, for a long run (1,000 levels by default), and checks that nothing accumulates:
//   - memory: the peak resident set is printed every --report-every levels and must not grow by
//     more than --rss-growth-mb between the first report and the last;
//   - the event bus: whenever a level's scene has just replaced the one before, every event type's
//     listener count must be what it was the first time that level was loaded;
//   - routines and tweens: the same, for the routine scheduler's live routines, the tween system's
//     playing tweens, the objects and the live components; the tween pools (which stay at their
//     peak) must not grow once every level has been played;
//   - the log: no warning or error, except lines containing an --allow-warning text;
//   - the bot wins every level, in the scene list's order, none runs past ten minutes of game time.
// Prints one "soak: ..." line per report and a verdict; exit status 0 when every check held, 1
// when one failed (each failure is printed once, with the level count), 2 for a bad command line.
//
//   tapewise-soak [--content DIR] [--levels N] [--report-every N] [--rss-growth-mb MB]
//                 [--allow-warning TEXT]...

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/bot/AutoPlayer.h"
#include "app/common/CommandLine.h"
#include "app/common/GameHost.h"
#include "engine/async/RoutineScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/tween/TweenSystem.h"
#include "game/events/Events.h"

namespace {

using namespace Services::Events;

struct SoakOptions {
    std::vector<std::string> contentDirs;  // first wins; none: "content"
    int levels = 1000;
    int reportEvery = 100;
    double rssGrowthMb = 16;
    std::vector<std::string> allowedWarnings;
};

// Every event type of the game's bus, with its listener count now.
template <class... Events>
std::vector<std::pair<std::string_view, int>> CountListeners(EventTypeList<Events...>) {
    return {{EventTypeName<Events>(), EventBus<Events>::ListenerCount()}...};
}

std::vector<std::pair<std::string_view, int>> ListenerCounts() { return CountListeners(AllEventTypes{}); }

// What must be the same each time a level has just been loaded.
struct Census {
    std::vector<std::pair<std::string_view, int>> listeners;
    int routines = 0;
    int playingTweens = 0;
    int tweenSlots = 0;
    int sequenceSlots = 0;
    int objects = 0;
    int components = 0;
    std::map<std::string, int> objectNames;  // objects by name, to tell what changed

    // "PlayerDieEvent listeners 3 -> 4, routines 2 -> 5", or empty when the same.
    std::string Difference(const Census& now) const {
        std::string out;
        auto add = [&](std::string_view what, int was, int is) {
            if (was == is) return;
            if (!out.empty()) out += ", ";
            out += std::string(what) + " " + std::to_string(was) + " -> " + std::to_string(is);
        };
        for (size_t i = 0; i < listeners.size() && i < now.listeners.size(); ++i)
            add(std::string(listeners[i].first) + " listeners", listeners[i].second, now.listeners[i].second);
        add("routines", routines, now.routines);
        add("playing tweens", playingTweens, now.playingTweens);
        if (objects != now.objects) {
            // Appended piece by piece: GCC 12 falsely warns (-Wrestrict) about chained + at -O3.
            std::string names;
            auto name = [&](int change, const std::string& object) {
                if (!names.empty()) names += ", ";
                if (change > 0) names += '+';
                names += std::to_string(change);
                names += ' ';
                names += object;
            };
            for (const auto& [object, count] : now.objectNames) {
                auto was = objectNames.find(object);
                const int before = was == objectNames.end() ? 0 : was->second;
                if (before != count) name(count - before, object);
            }
            for (const auto& [object, count] : objectNames)
                if (!now.objectNames.count(object)) name(-count, object);
            add("objects", objects, now.objects);
            out += " (";
            out += names;
            out += ')';
        }
        add("live components", components, now.components);
        return out;
    }
};

Census TakeCensus(Engine::Runtime& runtime) {
    Census census;
    census.listeners = ListenerCounts();
    census.routines = runtime.GetSystem<Engine::RoutineScheduler>().LiveCount();
    const Engine::TweenSystem& tweens = runtime.GetSystem<Engine::TweenSystem>();
    census.playingTweens = tweens.PlayingCount();
    census.tweenSlots = tweens.TweenSlotCount();
    census.sequenceSlots = tweens.SequenceSlotCount();
    census.objects = runtime.Scenes().ActiveScene().ObjectCount() + runtime.Scenes().PersistentScene().ObjectCount();
    census.components = runtime.LiveComponentCount();
    auto count = [&](Engine::GameObject& object) { ++census.objectNames[object.Name()]; };
    runtime.Scenes().ActiveScene().ForEachObject(count);
    runtime.Scenes().PersistentScene().ForEachObject(count);
    return census;
}

// Peak resident set of this process so far, in MB.
double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Counts the warnings and errors that are not allowed, printing the first few.
class SoakLog final : public Engine::ILogSink {
public:
    explicit SoakLog(const std::vector<std::string>& allowed) : _allowed(allowed) { Engine::Log::AddSink(this); }
    ~SoakLog() override { Engine::Log::RemoveSink(this); }
    SoakLog(const SoakLog&) = delete;
    SoakLog& operator=(const SoakLog&) = delete;

    void Write(Engine::LogLevel level, std::string_view text) override {
        if (level == Engine::LogLevel::Log) return;
        for (const std::string& allowed : _allowed)
            if (text.find(allowed) != std::string_view::npos) return;
        if (++_unexpected <= 10) std::cout << "soak: unexpected " << Engine::LogLevelName(level) << ": " << text << '\n';
    }
    int Unexpected() const { return _unexpected; }

private:
    const std::vector<std::string>& _allowed;
    int _unexpected = 0;
};

bool ParsePositive(const std::string& text, int& out) {
    uint64_t value = 0;
    if (!App::ParseWholeNumber(text, value) || value < 1 || value > 100000000) return false;
    out = int(value);
    return true;
}

int ParseOptions(int argc, char** argv, SoakOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = value != nullptr;
        if (flag == "--content" && ok) options.contentDirs.push_back(value);
        else if (flag == "--levels" && ok) ok = ParsePositive(value, options.levels);
        else if (flag == "--report-every" && ok) ok = ParsePositive(value, options.reportEvery);
        else if (flag == "--rss-growth-mb" && ok) ok = App::ParseDecimal(value, options.rssGrowthMb) && options.rssGrowthMb > 0;
        else if (flag == "--allow-warning" && ok) options.allowedWarnings.push_back(value);
        else ok = false;
        if (!ok) {
            std::cerr << "tapewise-soak: bad argument '" << flag << (value ? std::string(" ") + value : "") << "'\n"
                      << "usage: tapewise-soak [--content DIR] [--levels N] [--report-every N] [--rss-growth-mb MB] "
                         "[--allow-warning TEXT]...\n";
            return 2;
        }
        ++i;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    if (int status = ParseOptions(argc, argv, options)) return status;

    SoakLog log(options.allowedWarnings);
    App::GameHostSettings settings;
    settings.content = Engine::ContentFolders(options.contentDirs);
    // Progress in memory, nothing drawn, silent absent services.
    App::GameHost host(settings, Engine::PlatformServices{});
    Engine::Runtime& runtime = host.GetRuntime();
    if (!host.Start()) return 2;
    const std::vector<std::string> buildList = runtime.Scenes().BuildList();
    Engine::HeadlessPlatform platform(runtime);
    App::AutoPlayer bot(runtime);

    std::map<std::string, Census> baselines;  // per level: its first load
    std::vector<std::string> failures;
    auto fail = [&](const std::string& what) {
        if (failures.size() < 20) std::cout << "soak: FAILED at level " << bot.Runs().size() << ": " << what << '\n';
        failures.push_back(what);
    };
    std::string lastScene;
    int poolSlots = -1;  // tween and sequence slots once every level has been played
    size_t rowsChecked = 0;
    double firstReportRss = 0;
    int nextReport = options.reportEvery;
    const uint64_t frameLimit = uint64_t(options.levels) * 40000;
    while (int(bot.Runs().size()) <= options.levels && runtime.FrameCount() < frameLimit) {
        bot.BeforeFrame();
        platform.Step();
        // Counted at the end of the frame in which a level's scene replaced the one before: the old
        // scene is gone and the new one has started, at the same point of every visit.
        const std::string& scene = runtime.Scenes().ActiveScene().Name();
        if (scene != lastScene) {
            lastScene = scene;
            const Census now = TakeCensus(runtime);
            auto [baseline, first] = baselines.emplace(scene, now);
            if (!first) {
                if (std::string difference = baseline->second.Difference(now); !difference.empty())
                    fail(scene + " loaded again: " + difference);
                // The first level loaded again: every level has been played once.
                if (poolSlots < 0) poolSlots = now.tweenSlots + now.sequenceSlots;
                else if (now.tweenSlots + now.sequenceSlots > poolSlots)
                    fail("the tween pools grew to " + std::to_string(now.tweenSlots) + " tween and " +
                         std::to_string(now.sequenceSlots) + " sequence slots");
            }
        }
        // Each finished level: won, and the one the list names after the level before it.
        const std::vector<App::LevelRun>& runs = bot.Runs();
        while (rowsChecked < runs.size() && runs[rowsChecked].outcome != App::LevelOutcome::Playing) {
            const App::LevelRun& run = runs[rowsChecked];
            if (run.outcome != App::LevelOutcome::Won) fail(run.level + ": lost");
            if (rowsChecked > 0) {
                const std::string& before = runs[rowsChecked - 1].level;
                size_t index = 0;
                while (index < buildList.size() && buildList[index] != before) ++index;
                // After the last level the game starts over at the first level (index 1, past the boot scene).
                const size_t next = index + 1 < buildList.size() ? index + 1 : 1;
                if (next < buildList.size() && run.level != buildList[next])
                    fail(run.level + " came after " + before + ", not " + buildList[next]);
            }
            ++rowsChecked;
            if (int(rowsChecked) == nextReport || int(rowsChecked) == options.levels) {
                const double peak = PeakRssMb();
                if (firstReportRss == 0) firstReportRss = peak;
                std::cout << "soak: " << rowsChecked << " levels, " << runtime.FrameCount() << " frames, peak RSS "
                          << peak << " MB" << std::endl;
                nextReport += options.reportEvery;
            }
            if (int(rowsChecked) == options.levels) break;
        }
        if (int(rowsChecked) >= options.levels) break;
        if (const App::LevelRun* current = bot.Current();
            current && runtime.FrameCount() - current->startFrame > 36000) {
            fail(current->level + ": still playing after 36000 frames");
            break;
        }
    }
    const double peak = PeakRssMb();
    if (int(rowsChecked) < options.levels)
        fail("only " + std::to_string(rowsChecked) + " of " + std::to_string(options.levels) + " levels finished");
    if (firstReportRss > 0 && peak - firstReportRss > options.rssGrowthMb)
        fail("peak RSS grew from " + std::to_string(firstReportRss) + " MB to " + std::to_string(peak) + " MB");
    if (log.Unexpected() > 0) fail(std::to_string(log.Unexpected()) + " unexpected warnings or errors");
    runtime.Quit();
    std::cout << "soak: " << rowsChecked << " levels (" << baselines.size() << " scenes), " << runtime.FrameCount()
              << " frames, peak RSS " << peak << " MB, bot taps " << bot.TotalTaps() << ": "
              << (failures.empty() ? "passed" : std::to_string(failures.size()) + " failures") << std::endl;
    return failures.empty() ? 0 : 1;
}
