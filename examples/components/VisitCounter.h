#pragma once
// Example: counts how often its scene was started, across runs, in the preferences store.

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

namespace Examples {

class VisitCounter : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<VisitCounter>& type);
    void Start() override;

private:
    std::string _key = "Visits";  // the preferences key
};

}  // namespace Examples
