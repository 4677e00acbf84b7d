#pragma once
// The loading scene's controller: waits until the platform's content cache is ready, then loads
// the scene named by the preference "SCENE_TOLOAD" in the background; that scene replaces this one.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace forgeon::shell {

class KelLoading : public engine::Component {
public:
    // ---- authored fields ----
    engine::Handle<engine::Slider> downloadSlider;  // progress bar, hidden at start
    engine::Handle<engine::Label> downloadValue;

    void start() override;
    engine::Task loadStoredScene();

    // The background load in progress (null before it starts).
    const std::shared_ptr<engine::AsyncOperation>& loading() const { return loading_; }
    // The scene this controller asked for (the stored name, or the fallback).
    const std::string& requestedScene() const { return requested_; }

private:
    std::shared_ptr<engine::AsyncOperation> loading_;
    std::string requested_;
};

}  // namespace forgeon::shell
