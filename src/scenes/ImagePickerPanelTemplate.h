#pragma once
// The file chooser panel a windowed run shows for an image pick, as a template: a canvas above
// every other ("ImagePickerPanel") that darkens the scene, with a box holding the labels "Title",
// "Folder" and "Status", the scroll view "Entries" (one row "PickerEntry_<i>" per folder or
// picture file) and the buttons "ButtonPickerUp", "ButtonPickerOpen" and "ButtonPickerCancel".

namespace engine {
class Resources;
}

namespace forgeon::scenes {

class ImagePickerPanelTemplate {
public:
    // Registers the template under the name the window's picker instantiates.
    static void registerTemplate(engine::Resources& resources);
};

}  // namespace forgeon::scenes
