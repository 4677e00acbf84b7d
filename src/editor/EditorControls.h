#pragma once
// The editor's narrow view of scene objects, interface controls, render settings and the
// working state. Controllers go through these so a missing object or control is simply skipped.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditorTypes.h"
#include "engine/core/Math.h"
#include "engine/ui/Controls.h"
#include "storage/GameFileNames.h"

namespace engine {
class GameObject;
class Toggle;
class Light;
class Image;
}  // namespace engine

namespace forgeon::ui {
class ModalPanelController;
}
namespace forgeon::storage {
struct GameDataScriptable;
}

namespace forgeon::editor {

// ---- scene objects ----
engine::GameObject* findActive(std::string_view name);
// Path below `root` ("A/B"), inactive objects included; nullptr for a missing root.
engine::GameObject* childNamed(engine::GameObject* root, std::string_view path);
const std::string& objectName(engine::GameObject* object);
void destroyObject(engine::GameObject* object);
// Hides and destroys every child, so a lookup in the same frame no longer finds them.
void destroyChildren(engine::GameObject* parent);
// An instance of the named template resource as the last child of `parent`.
engine::GameObject* instantiateTemplate(std::string_view templateName, engine::GameObject* parent);

// ---- controls ----
// The one null-tolerant set of control accessors (text, colour, picture, switch, usable flag,
// drop-down, shown), as every layer uses it.
namespace controls = engine::controls;
// The switches "<prefix>0", "<prefix>1", ... directly below `panel`, numbered from 0 without
// gaps: the first missing number ends the list. None for a missing panel.
inline constexpr std::string_view kPositionSwitchPrefix = "Toggle_Enemy_";
std::vector<engine::Toggle*> numberedSwitches(engine::GameObject* panel, std::string_view prefix);
// A position switch's "TextSaved" label: green "stored" when the position has a record, red
// "free" when not, so the word agrees with the colour.
void showPositionStored(engine::GameObject* label, bool stored);
// Switches below `root` in hierarchy order, hidden ones included.
std::vector<engine::Toggle*> togglesBelow(engine::GameObject* root);
// Points the object's message router at `target`.
void pointRouterAt(engine::GameObject* object, engine::GameObject* target);
void setRouterEnabled(engine::GameObject* object, bool enabled);

// ---- render settings ----
engine::Color lightColor(engine::Light* light);
void setLightColor(engine::Light* light, engine::Color color);
engine::Color ambientColor();
void setAmbientColor(engine::Color color);
void setFog(bool on);
// The fog's thickness (per metre) and the clear metres before it begins.
void setFogLook(float densityPerMetre, float startMetres);
std::string skyMaterial();
void setSkyMaterial(const std::string& name);
void setTimeScale(float scale);

// ---- modal panel ----
enum class ModalMode { YesNo, Ok };
void showModal(forgeon::ui::ModalPanelController* panel, NoticeIcon icon, const std::string& title,
               const std::string& message, ModalMode mode);

// ---- catalogue ----
// The catalogue asset "GameDataScriptableDefault"; nullptr when it is not registered.
const forgeon::storage::GameDataScriptable* catalogue();
// A picture resource by name; nullptr for an empty or unknown name.
std::shared_ptr<engine::Image> pictureNamed(std::string_view name);
// The built-in icon of that code; nullptr outside the catalogue's list.
std::shared_ptr<engine::Image> builtInIcon(int index);

// The general-settings text fields and the game-wide file each one writes.
struct GameTextField {
    std::string_view fieldName;
    forgeon::storage::GameFileNames::GameWide file;
};
const std::vector<GameTextField>& gameTextFields();

}  // namespace forgeon::editor
