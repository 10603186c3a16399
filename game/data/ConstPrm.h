#pragma once
// ConstPrm: the string constants several parts share: animation trigger names and the keys of the
// preferences store.

namespace Services::Data {

struct ConstPrm {
    struct Animation {
        static constexpr const char* CHEER = "Cheer";
        static constexpr const char* CLAP = "Clap";
        static constexpr const char* PUNCH = "Punch";
        static constexpr const char* WALK = "Walk";
        static constexpr const char* FASTEN_WRAP = "Wrap";
        static constexpr const char* DEATH = "Death";
        static constexpr const char* FADE_OUT = "FADE_OUT";
        static constexpr const char* FADE_IN = "FADE_IN";
    };
    struct PrefsKey {
        static constexpr const char* PLAYER_BANK = "PlayerBank";
        static constexpr const char* NEXT_LEVEL_SCENE_NAME = "NextSceneName";
    };
};

}  // namespace Services::Data
