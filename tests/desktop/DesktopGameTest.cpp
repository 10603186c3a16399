// The desktop game run whole in a window on SDL's offscreen driver (Mesa's software rasterizer):
// the first level as it boots, against a reference picture and at the points where the characters
// and the level label show; a click through SDL's event queue that starts a wrap, and a level won by
// clicks, with its win screen (both on a fixture level with one enemy); the window's focus lost
// opening the pause panel; and the command lines and content it refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/common/SceneQuery.h"
#include "app/desktop/DesktopGame.h"
#include "engine/core/Runtime.h"
#include "engine/platform/ImageFile.h"
#include "engine/platform/PreferencesFile.h"

#include <SDL.h>

namespace Testing {
namespace {

// Apart from the command-line test, the tests here build a DesktopOptions, run the whole game in
// this process through RunDesktop, and judge the run by its exit status, its log, the screenshot
// it writes and the save it leaves. Input comes either from a touch script keyed by frame number
// or from SDL events that a hook pushes after a rendered frame. The screenshot shows the last
// frame, so ScreenPoints looks up its objects in that same frame, and the colour counts are then
// made around those points. The save and the script have fixed names in the temp folder, so the
// save is removed before each test.
const std::string SOURCE = TAPEWISE_SOURCE_DIR;
const std::string SCREENS = TAPEWISE_DESKTOP_SCREENS;
const std::string TESTS = TAPEWISE_DESKTOP_TESTS;
constexpr int WIDTH = 270, HEIGHT = 480;

// The channels are int, so sums such as p.r + 40 in the colour tests cannot wrap round as bytes
// would.
struct Rgba {
    int r, g, b;
};

struct Picture {
    int width = 0, height = 0;
    // Four bytes a pixel, rows from the top down without padding, so pixel (x, y) starts at (y *
    // width + x) * 4.
    std::vector<uint8_t> rgba;
    // A pixel by its game position (pixels from the bottom left).
    Rgba At(Engine::Vector2 pixel) const {
        const int x = std::clamp(int(pixel.x), 0, width - 1);
        // Game positions count up from the bottom but rows count down from the top: at height 480,
        // game y 0 is row 479 and y 479 is row 0. Positions outside the picture clamp to its
        // nearest edge pixel; the picture must hold at least one pixel.
        const int y = std::clamp(height - 1 - int(pixel.y), 0, height - 1);
        const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // How many pixels in the box of half-size (hx, hy) around a game position pass the test.
    template <class Test>
    int Count(Engine::Vector2 centre, int hx, int hy, Test test) const {
        // The box spans 2 * hx + 1 by 2 * hy + 1 pixels, so (2, 2) looks at 25. Where it hangs
        // over the picture's edge, At clamps and the edge pixels are counted more than once.
        int n = 0;
        for (int dy = -hy; dy <= hy; ++dy)
            for (int dx = -hx; dx <= hx; ++dx)
                if (test(At(centre + Engine::Vector2(float(dx), float(dy))))) ++n;
        return n;
    }
    // A copy a quarter of the size each way (box filtered): small enough to commit, and blind to
    // single-pixel differences between rasterizer versions.
    Picture Quarter() const {
        Picture q;
        // Whole division drops the remainder: 270x480 becomes 67x120, and the two rightmost
        // columns take no part in the comparison.
        q.width = width / 4;
        q.height = height / 4;
        q.rgba.resize(size_t(q.width) * size_t(q.height) * 4);
        for (int y = 0; y < q.height; ++y)
            for (int x = 0; x < q.width; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int j = 0; j < 4; ++j)
                        for (int i = 0; i < 4; ++i) sum += rgba[(size_t(y * 4 + j) * size_t(width) + size_t(x * 4 + i)) * 4 + size_t(c)];
                    // The sum of 16 bytes is at most 4080, so the mean, rounded down, fits a byte
                    // again.
                    q.rgba[(size_t(y) * size_t(q.width) + size_t(x)) * 4 + size_t(c)] = uint8_t(sum / 16);
                }
        return q;
    }
};

// The hue tests compare channels with each other rather than with fixed values, so shading that
// darkens a colour evenly still passes until the gap between channels gets too small.
bool Blue(Rgba p) { return p.b > p.r + 40 && p.b > p.g + 20; }
bool Red(Rgba p) { return p.r > p.g + 50 && p.r > p.b + 50; }
bool White(Rgba p) { return p.r > 225 && p.g > 225 && p.b > 225; }
bool Green(Rgba p) { return p.g > p.r + 60 && p.g > p.b + 30; }
bool Yellow(Rgba p) { return p.r > 200 && p.g > 170 && p.b < 120; }

int Count(const std::string& log, const std::string& fragment) {
    int n = 0;
    // The search resumes one character after each match, so overlapping matches count too.
    for (size_t at = log.find(fragment); at != std::string::npos; at = log.find(fragment, at + 1)) ++n;
    return n;
}

struct DesktopGameTest : ::testing::Test {
    std::string prefs = ::testing::TempDir() + "desktop-prefs.txt";
    std::string touches = ::testing::TempDir() + "desktop-touches.txt";
    std::string log;

    void SetUp() override {
        // Run straight from the test binary too, not only through CTest.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // A save left by an earlier test would change where the game starts. This runs once per
        // test, so a test that runs the game twice gives its second run the save of the first.
        for (const char* suffix : {"", ".bak", ".tmp"}) std::remove((prefs + suffix).c_str());
    }
    // content: the folders, first wins.
    App::DesktopOptions Options(std::vector<std::string> content, uint64_t frames, const std::string& script = "") {
        App::DesktopOptions options;
        options.contentDirs = std::move(content);
        options.prefsFile = prefs;
        // Frames are numbered so that the last one equals this count: a run of 60 takes its
        // screenshot in frame 60.
        options.frames = frames;
        options.width = WIDTH;
        options.height = HEIGHT;
        // With a fixed step, game time follows the frame count and not the machine's speed, which
        // is what lets scripts and checks name exact frames.
        options.fixedStep = true;
        options.events = true;
        if (!script.empty()) {
            // The temporary stream closes at the end of this statement, so the script is on disk
            // before the game opens it.
            std::ofstream(touches) << script;
            options.touchScript = touches;
        }
        return options;
    }
    int Run(const App::DesktopOptions& options, const App::DesktopHooks& hooks = {}) {
        std::ostringstream out;
        const int status = App::RunDesktop(options, out, hooks);
        // Replaced by each run, so the checks after a run see that run's lines alone.
        log = out.str();
        return status;
    }
    Picture Read(const std::string& path) {
        Picture picture;
        std::string error;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a method that returns a Picture. A failed read marks the test failed but lets it go on.
        EXPECT_TRUE(Engine::ReadPng(path, picture.width, picture.height, picture.rgba, error)) << error;
        return picture;
    }
};

// Where the named objects show in the frame, taken as it is drawn.
struct ScreenPoints {
    std::vector<std::string> names;
    std::vector<Engine::Vector2> points;
    std::vector<bool> found;
    // Set to the run's last frame, so that the points match the screenshot.
    uint64_t atFrame;
    App::DesktopHooks Hooks() {
        // points and found run parallel to names. found starts out false, so a run that ends
        // before atFrame fails the tests' checks instead of using points at the origin.
        points.assign(names.size(), Engine::Vector2(0));
        found.assign(names.size(), false);
        App::DesktopHooks hooks;
        hooks.hiddenWindow = true;
        // The hook keeps a pointer to this object, which must stay in place until the run is over.
        hooks.afterRender = [this](Engine::Runtime& runtime, uint64_t frame) {
            if (frame != atFrame) return;
            for (size_t i = 0; i < names.size(); ++i) found[i] = App::ResolveTouchTarget(runtime, names[i], points[i]);
        };
        return hooks;
    }
};

TEST_F(DesktopGameTest, TheFirstLevelBootsAndLooksAsItShould) {
    App::DesktopOptions options = Options({SOURCE + "/content"}, 60);
    options.screenshot = SCREENS + "/level01-boot.png";
    ScreenPoints at{{"Player", "EnemyArea1/Enemy1", "GameScreens/InGameScreen/LevelLabel"}, {}, {}, 60};
    ASSERT_EQ(Run(options, at.Hooks()), 0) << log;
    EXPECT_NE(log.find("Load scene Level01 completed!!!"), std::string::npos) << log;
    EXPECT_EQ(log.find(" error "), std::string::npos) << log;
    EXPECT_NE(log.find("60 log screenshot " + options.screenshot + " 270x480"), std::string::npos) << log;

    const Picture shot = Read(options.screenshot);
    ASSERT_EQ(shot.width, WIDTH);
    ASSERT_EQ(shot.height, HEIGHT);
    for (bool found : at.found) ASSERT_TRUE(found) << log;
    // Facts a tolerance could miss: a friendly blue player, a red enemy (small and far: the box
    // around its centre), the label's white letters.
    EXPECT_GE(shot.Count(at.points[0], 2, 2, Blue), 20) << "player at " << at.points[0].x << ", " << at.points[0].y;
    // The box is 9 by 17, 153 pixels, of which 10 red ones are enough, since the enemy fills
    // little of it; the player's 5 by 5 box must be nearly all blue, 20 of 25.
    EXPECT_GE(shot.Count(at.points[1], 4, 8, Red), 10) << "enemy at " << at.points[1].x << ", " << at.points[1].y;
    EXPECT_GE(shot.Count(at.points[2], 40, 8, White), 30) << "label at " << at.points[2].x << ", " << at.points[2].y;

    // The picture as a whole, a quarter size, against the reference drawn by llvmpipe.
    const Picture small = shot.Quarter();
    const std::string reference = TESTS + "/reference/Level01.png";
    // With this variable set, the run's own picture becomes the new reference. The skip leaves the
    // test here, so neither the comparison nor the save check below runs.
    if (std::getenv("TAPEWISE_UPDATE_REFERENCE")) {
        std::string error;
        ASSERT_TRUE(Engine::WritePng(reference, small.width, small.height, small.rgba.data(), error)) << error;
        GTEST_SKIP() << "reference written to " << reference;
    }
    const Picture expected = Read(reference);
    const Engine::ImageDifference d =
        Engine::CompareImages(small.width, small.height, small.rgba, expected.width, expected.height, expected.rgba, 24);
    ASSERT_TRUE(d.sameSize);
    // The two limits complement each other: the mean notices a slight change over the whole
    // picture, the share a strong change in a small part, which the mean would dilute.
    EXPECT_LT(d.meanAbsolute, 4.0);
    EXPECT_LT(d.differingShare, 0.03) << "see " << options.screenshot;

    // The level it opened (the catalogue's first) is remembered in the preferences file.
    std::ifstream saved(prefs);
    std::stringstream text;
    text << saved.rdbuf();
    // The line breaks on both sides make this match a whole line, so a value that merely starts
    // with 0 does not pass.
    EXPECT_NE(text.str().find("\ni NextSceneName 0\n"), std::string::npos) << text.str();
}

TEST_F(DesktopGameTest, AClickOnAnEnemysZoneStartsAWrap) {
    // Through SDL's queue on the fixture's one enemy, its hands: a click as the mouse makes it, and
    // a tap as a touch screen's finger makes it.
    const std::string zone = "@EnemyArea1/Enemy1/hips/spine/HandsZone";
    // The suffix ends each script line: without it the line stands for the mouse, with " 3" for a
    // finger of that number.
    for (const std::string finger : {"", " 3"}) {
        App::DesktopOptions options = Options({TESTS + "/fixtures/quickwin", SOURCE + "/content"}, 130,
                                              "120 began " + zone + finger + "\n121 ended " + zone + finger + "\n");
        if (finger.empty()) options.screenshot = SCREENS + "/quickwin-wrapping.png";
        ASSERT_EQ(Run(options), 0) << log;
        // SDL by default also makes mouse events out of touches, so a count of exactly one shows
        // that a finger's tap is not taken twice.
        EXPECT_EQ(Count(log, "event PlayerStartWrap"), 1) << "one tap, one wrap (finger" << finger << ")\n" << log;
        // Log lines start with their frame number. The wrap must start with the press in frame
        // 120, not with the release in 121.
        EXPECT_NE(log.find("120 event PlayerStartWrap"), std::string::npos) << "in the frame of the tap\n" << log;
        EXPECT_EQ(log.find(" error "), std::string::npos) << log;
    }
}

TEST_F(DesktopGameTest, AFixtureLevelWonByClicksShowsTheWinScreen) {
    const std::string hands = "@EnemyArea1/Enemy1/hips/spine/HandsZone", legs = "@EnemyArea1/Enemy1/hips/LegsZone";
    App::DesktopOptions options = Options({TESTS + "/fixtures/quickwin", SOURCE + "/content"}, 900,
                                          "120 began " + hands + "\n121 ended " + hands + "\n340 began " + legs +
                                              "\n341 ended " + legs + "\n");
    options.screenshot = SCREENS + "/quickwin-won.png";
    ScreenPoints at{{"GameScreens/WinScreen/ContinueButton", "GameScreens/WinScreen/WinTitle"}, {}, {}, 900};
    ASSERT_EQ(Run(options, at.Hooks()), 0) << log;
    EXPECT_EQ(Count(log, "event PlayerStopWrap"), 2) << log;
    EXPECT_EQ(Count(log, "event GameCompletedEvent"), 1) << log;
    EXPECT_EQ(Count(log, "event GameLoseEvent"), 0) << log;

    const Picture shot = Read(options.screenshot);
    for (bool found : at.found) ASSERT_TRUE(found);
    EXPECT_GE(shot.Count(at.points[0], 30, 6, Green), 200) << "continue at " << at.points[0].x << ", " << at.points[0].y;
    // The same box is counted twice: a green button alone would pass the first check, so white
    // pixels must show its label as well.
    EXPECT_GE(shot.Count(at.points[0], 30, 6, White), 10) << "the button's label";
    EXPECT_GE(shot.Count(at.points[1], 60, 8, Yellow), 40) << "title at " << at.points[1].x << ", " << at.points[1].y;
}

TEST_F(DesktopGameTest, TheWindowLosingFocusOpensThePausePanelAndTheGameHoldsAfterItsReturn) {
    App::DesktopOptions options = Options({TESTS + "/fixtures/quickwin", SOURCE + "/content"}, 200);
    options.screenshot = SCREENS + "/quickwin-paused.png";
    ScreenPoints at{{"ResumeButton", "Player"}, {}, {}, 200};
    App::DesktopHooks hooks = at.Hooks();
    // The two start out different, so if the player is never found the equality below fails
    // instead of passing on untouched values.
    Engine::Vector3 playerAtReturn{0}, playerAtEnd{1};
    // The capture copies the ScreenPoints hook before the assignment replaces it. Calling it first
    // keeps the points being found in frame 200.
    hooks.afterRender = [&, shown = hooks.afterRender](Engine::Runtime& runtime, uint64_t frame) {
        shown(runtime, frame);
        if (const Engine::GameObject* player = App::FindObject(runtime, "Player"))
            (frame == 110 ? playerAtReturn : playerAtEnd) = player->GetTransform().Position();
        if (frame != 100) return;
        // Away and back before the next frame: the window's focus goes to another program and returns.
        for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = what;
            // The hook is not handed the window, so its id comes from the one whose GL context is
            // current while the game renders.
            event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            // SDL copies the event into its queue, so the local one may go out of scope.
            SDL_PushEvent(&event);
        }
    };
    ASSERT_EQ(Run(options, hooks), 0) << log;
    // Exactly one line: the loss opens the panel, and the return of focus neither opens it again
    // nor lets the game run on.
    EXPECT_EQ(Count(log, "log pause: the panel is open and the game holds"), 1) << log;
    EXPECT_EQ(playerAtEnd, playerAtReturn) << "the player walked on behind the panel";

    const Picture shot = Read(options.screenshot);
    for (bool found : at.found) ASSERT_TRUE(found) << log;
    EXPECT_GE(shot.Count(at.points[0], 30, 6, Green), 200) << "resume at " << at.points[0].x << ", " << at.points[0].y;
}

TEST_F(DesktopGameTest, EscapeQuitsCleanlyAndTheProgressIsOnDisk) {
    App::DesktopOptions options = Options({SOURCE + "/content"}, 600);
    App::DesktopHooks hooks;
    uint64_t lastFrame = 0;
    hooks.afterRender = [&lastFrame](Engine::Runtime&, uint64_t frame) {
        lastFrame = frame;
        // The key is pushed after frame 5 is drawn. Of the 600 frames allowed no sixth may be
        // drawn, so lastFrame has to stay at 5.
        if (frame != 5) return;
        SDL_Event escape{};
        escape.type = SDL_KEYDOWN;
        escape.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&escape);
    };
    ASSERT_EQ(Run(options, hooks), 0) << log;
    EXPECT_EQ(lastFrame, 5u) << "no frame after the key";
    std::ifstream saved(prefs);
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_NE(text.str().find("NextSceneName"), std::string::npos) << text.str();
}

TEST_F(DesktopGameTest, BadCommandLinesAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } const cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames: '0' is not a whole number from 1"},
        {{"--width", "wide"}, "--width: 'wide' is not a whole number"},
        {{"--screenshot", "shot.png"}, "--screenshot needs --frames N"},
    };
    // Each case gets fresh options, and its text need only be a part of the message, so the
    // wording around it may change.
    for (const Case& c : cases) {
        App::DesktopOptions options;
        std::string error;
        EXPECT_FALSE(App::ParseDesktopOptions(c.args, options, error)) << c.args[0];
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    App::DesktopOptions options;
    std::string error;
    ASSERT_TRUE(App::ParseDesktopOptions({"--width", "360", "--fullscreen", "--windowed"}, options, error)) << error;
    // 360 wide gives 360 * 16 / 9 = 640 high, the same 9:16 shape as the 270x480 used by the
    // tests.
    EXPECT_EQ(options.height, 640) << "one side alone keeps the portrait shape";
    EXPECT_FALSE(options.fullscreen) << "the last of --fullscreen and --windowed wins";
}

TEST_F(DesktopGameTest, ALevelAskedForByNumberOrByNameStartsThroughTheBootScene) {
    struct Case {
        int level;
        const char* scene;
    };
    // Level numbers count from 1, so 5 is Level05; the second case leaves the number at 0 and
    // gives the name. Both must give the same log.
    for (const Case& c : {Case{5, ""}, Case{0, "Level05"}}) {
        SCOPED_TRACE(c.scene);
        App::DesktopOptions options = Options({SOURCE + "/content"}, 6);
        options.level = c.level;
        options.scene = c.scene;
        ASSERT_EQ(Run(options), 0) << log;
        EXPECT_NE(log.find("2 log Load scene Level05 completed!!!"), std::string::npos) << log;
        EXPECT_NE(log.find("event StartInitGameEvent"), std::string::npos) << "the level starts: " << log;
        EXPECT_EQ(log.find(" error "), std::string::npos) << log;
    }
    App::DesktopOptions beyond = Options({SOURCE + "/content"}, 6);
    beyond.level = 11;
    EXPECT_EQ(Run(beyond), 2);
    // Frame 0 in the log means that the refusal comes before the first frame.
    EXPECT_NE(log.find("0 error level 11: the scene list "), std::string::npos) << log;
}

TEST_F(DesktopGameTest, BadContentAndTouchScriptsExitWithStatusTwo) {
    EXPECT_EQ(Run(Options({TESTS + "/no-such-folder"}, 5)), 2);
    EXPECT_NE(log.find(" error "), std::string::npos) << log;

    App::DesktopOptions unknownScene = Options({SOURCE + "/content"}, 5);
    unknownScene.scene = "NoSuchLevel";
    EXPECT_EQ(Run(unknownScene), 2);
    EXPECT_NE(log.find("NoSuchLevel"), std::string::npos) << log;

    EXPECT_EQ(Run(Options({SOURCE + "/content"}, 5, "3 began 10 10\n4 sideways 10 10\n")), 2);
    EXPECT_NE(log.find(touches + ":2:"), std::string::npos) << log;
}

TEST_F(DesktopGameTest, ASecondGameOnTheSameSaveSaysSoAndExitsWithoutOpeningAWindow) {
    Engine::PosixFileSystem files;
    // This lock is held by the test itself until the end of the scope, which covers the run below.
    // That is why the message must name this process's own id as the holder.
    Engine::PreferencesFile first(files, prefs);
    std::string holder;
    ASSERT_EQ(first.Lock(holder), Engine::FileLock::Result::Locked);
    App::DesktopHooks hooks;
    hooks.hiddenWindow = true;
    bool rendered = false;
    hooks.afterRender = [&](Engine::Runtime&, uint64_t) { rendered = true; };
    // Status 1, where unusable content or an unusable script gives 2.
    EXPECT_EQ(Run(Options({SOURCE + "/content"}, 5), hooks), 1);
    EXPECT_NE(log.find("tapewise is already running with the save " + prefs + " (process " + std::to_string(getpid()) + ")"),
              std::string::npos)
        << log;
    EXPECT_FALSE(rendered);
}

TEST_F(DesktopGameTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    App::DesktopOptions options = Options({TESTS + "/fixtures/quickwin", SOURCE + "/content"}, 2);
    options.screenshot = TESTS + "/no-such-folder/shot.png";
    EXPECT_EQ(Run(options), 1);
    // The game plays both its frames first; the failure shows when the picture is written in frame
    // 2, and it alone turns the status to 1.
    EXPECT_NE(log.find("2 error screenshot: "), std::string::npos) << log;
    EXPECT_NE(log.find("no-such-folder/shot.png"), std::string::npos) << log;
}

}  // namespace
}  // namespace Testing
