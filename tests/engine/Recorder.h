#pragma once
// A component that writes every lifecycle call it gets into a shared journal, as "<name>.<call>".

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine::Testing {

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    explicit Recorder(Journal& journal, std::string name = {}) : _journal(&journal), _name(std::move(name)) {}
    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }

private:
    void Note(const char* call) {
        _journal->push_back((_name.empty() ? GetGameObject().Name() : _name) + "." + call);
    }
    Journal* _journal;
    std::string _name;
};

// Only the journal entries that contain fragment, in order.
inline Journal Only(const Journal& journal, const std::string& fragment) {
    Journal out;
    for (const auto& entry : journal)
        if (entry.find(fragment) != std::string::npos) out.push_back(entry);
    return out;
}

}  // namespace Engine::Testing
