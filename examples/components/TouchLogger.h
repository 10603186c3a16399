#pragma once
// Example: logs every touch of the touch list, one line per touch per frame, except stationary
// ones (which would flood the log while a finger rests).

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

namespace Examples {

class TouchLogger : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TouchLogger>& type);
    void Start() override;
    void Update() override;

private:
    std::string _label = "touch";  // the first word of every line
};

}  // namespace Examples
