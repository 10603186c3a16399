// Fuzzes the animator controller loader. A controller that loads must hold only indices an
// Animator can trust (it checks none of them while playing); one that does not must have said why.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/anim/ControllerLibrary.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace Engine;

// The sign is tested before the cast to an unsigned type. For a size of 3 it accepts 0 to 2; for
// an empty table it accepts nothing.
bool InRange(int index, size_t size) { return index >= 0 && size_t(index) < size; }

// Walks each layer and tests its indices against the tables they point into: states and
// transitions belong to the layer, while parameters and clip events are shared by the whole
// controller.
void CheckIndices(const AnimatorController& controller) {
    const size_t parameters = controller.parameters.size();
    if (controller.layers.empty()) Fuzz::Fail("a controller without layers");
    for (const AnimatorLayer& layer : controller.layers) {
        const size_t states = layer.states.size();
        if (states == 0) Fuzz::Fail("layer '" + layer.name + "' has no state");
        if (!InRange(layer.defaultState, states)) Fuzz::Fail("layer '" + layer.name + "': default state out of range");
        for (const AnimatorState& state : layer.states) {
            for (int t : state.transitions)
                if (!InRange(t, layer.transitions.size())) Fuzz::Fail("state '" + state.name + "': transition out of range");
            // A value of -1 stands for no weight parameter and passes. The range test comes first
            // in the ||, so parameters is read only with a valid index.
            if (state.weightParameter != -1 &&
                (!InRange(state.weightParameter, parameters) ||
                 controller.parameters[size_t(state.weightParameter)].type != ParameterType::Float))
                Fuzz::Fail("state '" + state.name + "': weight parameter is not a float parameter");
            if (state.clipEvents != -1 && !InRange(state.clipEvents, controller.clipEvents.size()))
                Fuzz::Fail("state '" + state.name + "': clip events out of range");
        }
        for (int t : layer.anyStateTransitions)
            if (!InRange(t, layer.transitions.size())) Fuzz::Fail("any-state transition out of range");
        for (const AnimatorTransition& transition : layer.transitions) {
            // ANY_STATE is allowed as a source only; the target below has to be a real state of
            // the same layer.
            if (transition.from != AnimatorTransition::ANY_STATE && !InRange(transition.from, states))
                Fuzz::Fail("transition source out of range");
            if (!InRange(transition.to, states)) Fuzz::Fail("transition target out of range");
            // Such a transition would have nothing to decide when it is taken.
            if (transition.conditions.empty() && !transition.hasExitTime)
                Fuzz::Fail("a transition with neither a condition nor an exit time");
            for (const AnimatorCondition& condition : transition.conditions)
                if (!InRange(condition.parameter, parameters)) Fuzz::Fail("condition parameter out of range");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr std::string_view FILE = "fuzz/animators/Fuzz.json";
    // Has to exist before Parse runs, so that the errors it counts are those of this input.
    Fuzz::CheckingLogSink log(std::string{FILE});
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::shared_ptr<const AnimatorController> controller = ControllerLibrary::Parse(text, FILE, "Fuzz");
    // The two flags must differ. Both true means a controller came back despite errors; both false
    // means null came back with no error logged.
    if (bool(controller) == (log.Errors() > 0))
        Fuzz::Fail(controller ? "the controller loaded although errors were reported"
                              : "the controller failed without an error");
    if (controller) CheckIndices(*controller);
    return 0;
}
