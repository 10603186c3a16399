#pragma once
// LevelTutorial: tutorial progress values in the preferences store, under keys the caller
// chooses. Holds no state of its own.

#include <cstdint>
#include <string_view>

namespace Services::Data::Player {

class LevelTutorial {
public:
    // The integer under key, or -1 when the key is absent. Reads integers only: a value saved as a
    // string or a float reads as -1.
    int32_t GetTutorValue(std::string_view key) const;
    void SaveIntData(std::string_view key, int32_t data);
    void SaveStringData(std::string_view key, std::string_view data);
    // Stores data converted to a float, as a float value.
    void SaveFloatData(std::string_view key, int32_t data);
};

}  // namespace Services::Data::Player
