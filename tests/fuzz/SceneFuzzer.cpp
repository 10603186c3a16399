// Fuzzes the scene and prefab loader: the input is written both as a scene and as a prefab named
// "Fuzz" (next to the game's own prefabs, so it can instance them, and itself), and the scene is
// built the way the scene manager builds it. The loader must fail exactly when it reported an
// error, name the file in every error, and leave nothing behind.

#include <cstddef>
#include <cstdint>

#include "engine/content/ContentSceneSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace Engine;

// Builds through the content loader, then refuses the scene, so the scene manager throws it away
// unstarted: the game's components never run their lifecycle on fuzzed fields.
class BuildOnlySource final : public ISceneSource {
public:
    BuildOnlySource(ContentSceneSource& content, Fuzz::CheckingLogSink& log) : _content(content), _log(log) {}
    bool BuildScene(const std::string& name, Scene& scene) override {
        const bool built = _content.BuildScene(name, scene);
        if (built != (_log.Errors() == 0))
            Fuzz::Fail(built ? "the scene built although errors were reported" : "the scene failed without an error");
        // The scene manager's own "failed to load" line names the scene, not the file.
        _log.StopChecking();
        return false;
    }

private:
    ContentSceneSource& _content;
    Fuzz::CheckingLogSink& _log;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fuzz::ScratchContent content;
    static Runtime runtime;
    content.Write("scenes", "Fuzz", data, size);
    content.Write("prefabs", "Fuzz", data, size);

    Fuzz::CheckingLogSink log(content.Folder());
    ContentSceneSource source(content.Folders());
    BuildOnlySource buildOnly(source, log);
    SceneManager& scenes = runtime.Scenes();
    scenes.SetSource(&buildOnly);
    scenes.SetBuildList({"Fuzz"});
    scenes.LoadScene("Fuzz");
    scenes.ProcessPending();
    if (scenes.ActiveScene().ObjectCount() != 0) Fuzz::Fail("a refused scene left objects in the open scene");
    scenes.SetSource(nullptr);
    return 0;
}
