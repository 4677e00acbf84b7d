#include "editor/GameIconImport.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RawImage.h"
#include "ui/image/KelLoadImageFromFile.h"

using namespace forgeon::ui;

namespace forgeon::editor {

void attachGameIconImport(engine::GameObject& button, engine::GameObject* preview) {
    auto& import = button.addComponent<KelLoadImageFromFile>();
    if (preview) import.finalImage = preview->getComponent<engine::RawImage>();
}

}  // namespace forgeon::editor
