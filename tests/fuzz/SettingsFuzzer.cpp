// Fuzzes the settings asset loader: the input is settings/Fuzz.json next to the game's own
// settings (which it may refer to, as may it to itself). A fresh loader per input, so nothing is
// cached across inputs. The asset must load exactly when no error was reported, and every error
// must name the file.

#include <cstddef>
#include <cstdint>

#include "engine/content/Asset.h"
#include "engine/content/ContentSceneSource.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Engine;
    static Fuzz::ScratchContent content;
    content.Write("settings", "Fuzz", data, size);

    Fuzz::CheckingLogSink log(content.Folder());
    ContentSceneSource source(content.Folders());
    const std::shared_ptr<Asset> asset = source.LoadAsset("Fuzz");
    if (bool(asset) == (log.Errors() > 0))
        Fuzz::Fail(asset ? "the asset loaded although errors were reported" : "the asset failed without an error");
    if (asset && asset->Name() != "Fuzz") Fuzz::Fail("the asset lost its name");
    // Loaded once and then shared.
    if (asset && source.LoadAsset("Fuzz") != asset) Fuzz::Fail("a second load made a second asset");
    return 0;
}
