// "LoadingScene": shows the loading picture while the scene stored under "SCENE_TOLOAD" loads.
#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/TranslatedCaptions.h"
#include "scenes/SceneRegistration.h"
#include "scenes/SceneScaffold.h"
#include "shell/KelLoading.h"

using namespace forgeon::shell;

namespace forgeon::scenes {

// Starts from the common scaffold, adds a backdrop, title, bar and value text, and puts KelLoading
// on the scaffold's controller object with pointers to the bar and the text. The scaffold comes
// first because it supplies both the canvas and that object.
void buildLoadingScene(engine::Scene& scene) {
    namespace ui = engine::ui;
    SceneBase base = SceneScaffold::create(scene);
    engine::Runtime::BuildScope build(scene.runtime());
    engine::GameObject& canvas = *base.canvas;
    // With no picture given, the dark colour fills the screen.
    ui::image(canvas, "LoadingImage", ui::Place::fill(), nullptr, engine::Color(0.08f, 0.09f, 0.12f, 1.0f))
        .raycastTarget = false;
    engine::Label& title =
        ui::label(canvas, "TextLoading", ui::Place::center(0, 40, 600, 60), "Loading...", 32,
                  engine::TextAlign::MiddleCenter);
    title.color = engine::Color::white();
    translated(title.gameObject());
    engine::Slider& bar = ui::slider(canvas, "downloadSlider", ui::Place::center(0, -30, 600, 24));
    // The bar only displays progress, so the player must not be able to drag it.
    bar.interactable = false;
    engine::Label& value =
        ui::label(canvas, "downloadValue", ui::Place::center(0, -70, 600, 30), "", 18, engine::TextAlign::MiddleCenter);
    value.color = engine::Color::white();
    KelLoading& loading = base.controller->addComponent<KelLoading>();
    loading.downloadSlider = &bar;
    loading.downloadValue = &value;
    // The panel stays above the loading picture.
    canvas.find("ModalPanel")->setAsLastSibling();
    // Moved last, after ModalPanel, so both follow the controls added above and keep their order
    // to each other.
    canvas.find("ModalPanelController")->setAsLastSibling();
}

}  // namespace forgeon::scenes
