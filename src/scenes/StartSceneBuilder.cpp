// "StartScene": the first-run form (index 0). Its canvas, its "GameController" and the modal panel,
// then the form and its controller.
#include "engine/scene/Scene.h"
#include "scenes/SceneRegistration.h"
#include "scenes/SceneScaffold.h"
#include "scenes/StartSceneContent.h"

namespace forgeon::scenes {

void buildStartScene(engine::Scene& scene) {
    const SceneBase base = SceneScaffold::create(scene);
    buildStartSceneContent(*base.canvas, *base.controller);
}

}  // namespace forgeon::scenes
