#pragma once
// AnalyticsInitializer: starts the analytics service once, when it is created. What the service
// does with it is the platform's back end (the built-in one records a local session start and
// sends nothing anywhere).

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"

namespace Services::Analytics {

class AnalyticsInitializer : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AnalyticsInitializer>&) {}

    void OnCreate() override;
};

}  // namespace Services::Analytics
