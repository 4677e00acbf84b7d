/*
 * Builds the first-run form in one pass: the controller component is added first, and the controls
 * it works with are stored in its fields as they are placed on the login panel. Fixed labels are
 * collected on the way and marked for translation at the end. Language changes and the login press
 * are sent to the controller object as named operations, so those strings must match what the
 * controller handles.
 */
#include "scenes/StartSceneContent.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiImage.h"
#include "scenes/MenuUiKit.h"
#include "shell/CheckAtStartController.h"
#include "storage/CatalogueLoader.h"

using namespace forgeon::shell;

namespace forgeon::scenes {
namespace {

using engine::GameObject;
using namespace menuui;

constexpr int kNameCharacterLimit = 24;

// In the order of the language index.
const std::vector<std::string> kLanguageNames = {"English", "Italiano", "中文", "Русский", "Français",
                                                 "日本語", "Português", "Deutsch", "Español"};

// Replaces the drop-down's options with one per catalogue picture, captioned from 1: index 0 shows
// "1", index 1 shows "2". With no catalogue asset or no Dropdown component, the object is left as
// it was.
void fillAvatars(GameObject& dropdownObject, engine::Runtime& rt) {
    auto* dd = dropdownObject.getComponent<engine::Dropdown>();
    auto catalogue = rt.resources().getAsset<storage::GameDataScriptable>(storage::kCatalogueResourceName);
    if (dd == nullptr || !catalogue) return;
    std::vector<engine::Dropdown::Option> options;
    int n = 0;
    for (const std::string& picture : catalogue->defaulAvatarList)
        options.push_back({std::to_string(++n), rt.resources().picture(picture)});  // beside its picture: no words
    // The chosen avatar's picture beside its caption, clear of the list's arrow.
    GameObject& face = image(dropdownObject, "ImageAvatarChosen", {282, 2, 36, 36});
    dd->captionImage = engine::Handle<engine::UiImage>(face.getComponent<engine::UiImage>());
    dd->clearOptions();
    dd->addOptions(std::move(options));
    dd->setValueWithoutNotify(0);
    // Comes last because the caption can only show the first avatar once the caption image, the
    // options and the selected index are in place.
    dd->refreshShownValue();
}

}  // namespace

CheckAtStartController& buildStartSceneContent(GameObject& canvas, GameObject& controllerObject) {
    engine::Runtime& rt = canvas.runtime();
    auto& form = controllerObject.addComponent<CheckAtStartController>();
    GameObject* ctl = &controllerObject;

    // Centred in the 1280x720 reference: 340 + 600 + 340 = 1280 across and 70 + 580 + 70 = 720
    // down.
    GameObject& p = panel(canvas, "PanelLogin", {340, 70, 600, 580});
    std::vector<GameObject*> captions;
    captions.push_back(&label(p, "TextWelcome", "Welcome To Forgeon", {30, 16, 540, 48}, 30));
    captions.push_back(&label(p, "TextCreateProfile", "Create Your Profile", {30, 64, 540, 32}, 18));
    captions.push_back(&label(p, "TextLanguage", "Language", {30, 116, 180, 40}, 20));
    form.Dropdownlanguage = &dropdown(p, "Dropdownlanguage", kLanguageNames, {220, 116, 350, 40}, ctl, "OnDropdownLanguageChange");
    captions.push_back(&label(p, "TextAvatar", "Avatar", {30, 172, 180, 40}, 20));
    GameObject& avatars = dropdown(p, "DropdownDefaultAvatar", {}, {220, 172, 350, 40});
    fillAvatars(avatars, rt);
    form.DropdownDefaultAvatar = &avatars;
    captions.push_back(&label(p, "TextNickName", "Nickname", {30, 228, 180, 40}, 20));
    form.InputFieldNickName =
        &translatedCaption(inputField(p, "InputFieldNickName", {220, 228, 350, 40}, "At least 5 characters"));
    captions.push_back(&label(p, "TextGameNameCaption", "Game Name", {30, 284, 180, 40}, 20));
    form.InputFieldGameName =
        &translatedCaption(inputField(p, "InputFieldGameName", {220, 284, 350, 40}, "No digits, at least 5"));
    form.ButtonLogin = &translatedCaption(button(p, "ButtonLogin", "Login", {200, 360, 200, 56}, ctl, "buttonClickManagement"));
    // Names become part of file names and of the menu's header: the fields stop at a length that
    // fits both, and say so when typing reaches it.
    for (engine::GameObject* f : {form.InputFieldNickName.get(), form.InputFieldGameName.get()})
        if (auto* field = f->getComponent<engine::InputField>()) {
            field->characterLimit = kNameCharacterLimit;
            translated(*f);  // the notice at the limit
        }
    // Starts empty and stays out of captions, so it is neither marked for translation here nor put
    // in the controller's list.
    form.TextMessageInfo = &label(p, "TextMessageInfo", "", {30, 440, 540, 100}, 18, engine::Color{1, 0.45f, 0.35f, 1});
    for (GameObject* c : captions) {
        translated(*c);
        // The controller gets its own reference to each label that was just marked.
        form.toTranslateList.emplace_back(c);
    }
    return form;
}

}  // namespace forgeon::scenes
