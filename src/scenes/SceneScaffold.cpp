/*
 * Creates a scene's common parts in dependency order: the controller object exists before the
 * modal panel, which takes it as the receiver of its answers and is added to the finished canvas.
 * The returned SceneBase only points at these objects.
 */
#include "scenes/SceneScaffold.h"

#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/ModalPanelTemplate.h"
#include "ui/image/KelGetScreenShoot.h"

using namespace forgeon::ui;

namespace forgeon::scenes {

SceneBase SceneScaffold::create(engine::Scene& scene, std::string canvasName) {
    SceneBase base;
    engine::Runtime& rt = scene.runtime();
    base.controller = &scene.createObject(kControllerName);
    base.controller->setTag(kControllerName);
    // Every scene answers the screenshot keys, as the environment scenes do.
    base.controller->addComponent<KelGetScreenShoot>();
    base.canvas = &engine::ui::canvas(rt, std::move(canvasName));
    base.modalPanel = &ModalPanelTemplate::addTo(*base.canvas, base.controller);
    return base;
}

}  // namespace forgeon::scenes
