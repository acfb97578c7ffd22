#pragma once

// Small pieces shared by the engine tests: a component that writes every hook
// it receives into a journal, and an engine on the headless back end.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    std::function<void()> onUpdate;  // optional extra behaviour in Update
    std::function<void()> onDisable;
    std::function<void()> onDestroy;
    bool recordFrames = false;  // Update/LateUpdate/FixedUpdate entries too

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        if (recordFrames) Note("FixedUpdate");
    }
    void Update() override {
        if (recordFrames) Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (recordFrames) Note("LateUpdate");
    }
    void OnDisable() override {
        Note("OnDisable");
        if (onDisable) onDisable();
    }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy();
    }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const char* what) { journal_->push_back(label_ + "." + what); }

    Journal* journal_;
    std::string label_;
};

}  // namespace enginetest
