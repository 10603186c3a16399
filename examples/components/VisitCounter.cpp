/*
 * Reads the stored count, adds one, writes it back and logs it when the component starts, so the
 * logged number includes the current visit.
 */
#include "examples/components/VisitCounter.h"

#include "engine/core/Log.h"
#include "engine/device/Prefs.h"

namespace Examples {

void VisitCounter::Describe(Engine::TypeBuilder<VisitCounter>& type) { type.Field("_key", &VisitCounter::_key); }

void VisitCounter::Start() {
    const int visits = Engine::Prefs::GetInt(_key) + 1;
    Engine::Prefs::SetInt(_key, visits);
    Engine::Log::Message("visit " + std::to_string(visits));
}

}  // namespace Examples

TAPEWISE_REGISTER_COMPONENT(Examples::VisitCounter);
