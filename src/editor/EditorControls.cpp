/*
 * Gives the editor's controllers a thin layer over scene objects, controls, render settings, the
 * message panel and the catalogue asset. Lookups answer null when something is missing, and the
 * object helpers accept null, so calls can be nested without a check between them. Render settings
 * and resources are looked up in the engine on each call; the only data kept here are an empty
 * name and the table of game text fields. Instantiating a template needs a current runtime, while
 * the catalogue and picture lookups answer null without one.
 */
#include "editor/EditorControls.h"

#include "ui/Captions.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "storage/GameData.h"
#include "storage/GameDataScriptable.h"
#include "storage/PlayContext.h"
#include "ui/ButtonMessageForUI.h"
#include "ui/ModalPanelController.h"

using namespace forgeon::ui;

namespace forgeon::editor {
namespace {



// objectName() returns a reference, so the name given for a null object must outlive the call; a
// temporary empty string would dangle.
const std::string kNoName;

}  // namespace

// ---------------------------------------------------------------- scene objects

engine::GameObject* findActive(std::string_view name) { return engine::find(name); }

engine::GameObject* childNamed(engine::GameObject* root, std::string_view path) {
    return root ? root->find(path) : nullptr;
}

const std::string& objectName(engine::GameObject* object) { return object ? object->name() : kNoName; }

void destroyObject(engine::GameObject* object) {
    if (object) engine::destroy(*object);
}

void destroyChildren(engine::GameObject* parent) {
    if (!parent) return;
    // The index rises while childCount() is read afresh, so this relies on destroy() leaving the
    // child in the list for now. If it were removed at once, the rest would move down and every
    // second child would be skipped.
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        engine::GameObject& child = parent->child(i);
        child.setActive(false);
        engine::destroy(child);
    }
}

engine::GameObject* instantiateTemplate(std::string_view templateName, engine::GameObject* parent) {
    engine::Runtime& rt = engine::Runtime::current();
    const engine::Template* t = rt.resources().findTemplate(templateName);
    if (!t) {
        spdlog::error("editor: template {} is not registered", templateName);
        // Callers must check for null: a name that is not registered is logged and gives no
        // object.
        return nullptr;
    }
    // The list's layout group gives the item its place below the earlier ones.
    return &rt.instantiate(*t, parent);
}

// ---------------------------------------------------------------- controls

std::vector<engine::Toggle*> numberedSwitches(engine::GameObject* panel, std::string_view prefix) {
    std::vector<engine::Toggle*> out;
    if (!panel) return out;
    // A gap ends the list, so an element's index equals the number in its name: with switches 0, 1
    // and 3 the result holds 0 and 1. Numbers above 99 are not looked for.
    for (int n = 0; n < 100; ++n) {
        engine::Toggle* t = controls::toggleOf(childNamed(panel, std::string(prefix) + std::to_string(n)));
        if (!t) break;
        out.push_back(t);
    }
    return out;
}

void showPositionStored(engine::GameObject* label, bool stored) {
    controls::setText(label, stored ? forgeon::ui::Captions::textFor("TextPositionStored", "stored")
                                    : forgeon::ui::Captions::textFor("TextPositionFree", "free"));
    controls::setColor(label, stored ? engine::Color::green() : engine::Color::red());
}

std::vector<engine::Toggle*> togglesBelow(engine::GameObject* root) {
    if (!root) return {};
    return root->getComponentsInChildren<engine::Toggle>(engine::IncludeInactive::Yes);
}

// An object without a router is left as it is.
void pointRouterAt(engine::GameObject* object, engine::GameObject* target) {
    if (!object) return;
    if (auto* router = object->getComponent<ButtonMessageForUI>()) router->setTargetUGUI(target);
}

void setRouterEnabled(engine::GameObject* object, bool enabled) {
    if (!object) return;
    if (auto* router = object->getComponent<ButtonMessageForUI>()) router->setEnabled(enabled);
}

void setTimeScale(float scale) { engine::Time::setTimeScale(scale); }

// ---------------------------------------------------------------- render settings

engine::Color lightColor(engine::Light* light) { return light ? light->color : engine::Color::white(); }

// lightColor() answers white for a missing light, and writing that back through here then changes
// nothing.
void setLightColor(engine::Light* light, engine::Color color) {
    if (light) light->color = color;
}

engine::Color ambientColor() { return engine::renderSettings().ambientColor; }
void setAmbientColor(engine::Color color) { engine::renderSettings().ambientColor = color; }
void setFog(bool on) { engine::renderSettings().fog = on; }
// Leaves the fog flag alone: the look can be set while fog is off, and setFog() decides whether it
// is on.
void setFogLook(float densityPerMetre, float startMetres) {
    engine::renderSettings().fogDensity = densityPerMetre;
    engine::renderSettings().fogStart = startMetres;
}
// Returns a copy, so a caller can keep the old name while setSkyMaterial() puts another in place.
std::string skyMaterial() { return engine::renderSettings().skyMaterial; }
void setSkyMaterial(const std::string& name) { engine::renderSettings().skyMaterial = name; }

// ---------------------------------------------------------------- modal panel

void showModal(ModalPanelController* panel, NoticeIcon icon, const std::string& title, const std::string& message,
               ModalMode mode) {
    // Without a panel the title is logged and nothing is shown, so a question asked this way gets
    // no answer.
    if (!panel) {
        spdlog::error("editor: no message panel for '{}'", title);
        return;
    }
    // Stays null for a value outside the enumeration. A new NoticeIcon needs its own case here, or
    // its message appears without a picture.
    std::shared_ptr<engine::Image> picture;
    switch (icon) {
        case NoticeIcon::Question: picture = panel->QuestionIcon; break;
        case NoticeIcon::Information: picture = panel->InformationIcon; break;
        case NoticeIcon::Error: picture = panel->ErrorIcon; break;
    }
    panel->showModalPanel(picture, title, message,
                          mode == ModalMode::Ok ? ModalPanelShowMode::Ok : ModalPanelShowMode::YesNo, false, "");
}

// ---------------------------------------------------------------- catalogue

const forgeon::storage::GameDataScriptable* catalogue() {
    auto* rt = engine::Runtime::currentOrNull();
    if (!rt) return nullptr;
    // The raw pointer does not keep the asset alive; use it at once rather than storing it beyond
    // the runtime's resources.
    return rt->resources().getAsset<forgeon::storage::GameDataScriptable>("GameDataScriptableDefault").get();
}

std::shared_ptr<engine::Image> pictureNamed(std::string_view name) {
    auto* rt = engine::Runtime::currentOrNull();
    if (!rt || name.empty()) return nullptr;
    return rt->resources().picture(name);
}

std::shared_ptr<engine::Image> builtInIcon(int index) {
    const auto* cat = catalogue();
    // In a list of 8 names, indices 0 to 7 pass, while -1 and 8 give null. An empty name within
    // the list also gives null, through pictureNamed().
    if (!cat || index < 0 || static_cast<std::size_t>(index) >= cat->defaultIconTextures.size()) return nullptr;
    return pictureNamed(cat->defaultIconTextures[static_cast<std::size_t>(index)]);
}

const std::vector<GameTextField>& gameTextFields() {
    using GameWide = forgeon::storage::GameFileNames::GameWide;
    // Built on the first call and shared afterwards. The level introduction is absent because it
    // is stored as one entry per level, not as a whole file of text.
    static const std::vector<GameTextField> fields = {
        {"InputFieldGameDescription", GameWide::Description}, {"InputFieldGameSite", GameWide::WebUrl},
        {"InputFieldSupportEmail", GameWide::SupportMail},    {"InputFieldFacebookSite", GameWide::FacebookPage},
        {"InputFieldTwitterPage", GameWide::TwitterPage},
    };
    return fields;
}

}  // namespace forgeon::editor
