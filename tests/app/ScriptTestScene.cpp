/*
 * Builds the scenes that the script tests run against. A press goes from a control's router to
 * TestController, which picks a handler by the control's name and writes the result to a label.
 * The toggle, the drop-down and the text field also write to labels of their own through change
 * listeners. The scenes and the button template must be registered before ControlsScene is loaded,
 * since building it creates buttons from that template.
 */
#include "ScriptTestScene.h"

#include <fstream>
#include <unordered_map>

#include "engine/core/Runtime.h"
#include "engine/platform/Folders.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/SceneRegistration.h"
#include "scenes/SceneScaffold.h"
#include "storage/flow/SceneChange.h"
#include "ui/ButtonMessageForUI.h"
#include "ui/ModalPanelController.h"

using namespace forgeon::ui;

namespace apptest {
namespace {

namespace ui = engine::ui;
using engine::GameObject;

// The scene's controller: one dispatch operation switching on the pressed control's name, and
// the modal panel's answer.
class TestController : public engine::Component {
public:
    engine::Handle<ModalPanelController> modal;
    // buildControls fills these in. The handlers and update use them without a test, so they must
    // be set before the first frame or press.
    engine::Handle<engine::Label> countLabel, answerLabel, pickedLabel, padLabel, keyLabel, frameLabel, routedLabel;
    int count = 0;
    int routed = 0;
    int framesSeen = 0;
    // Each event has its own count, so a repeated event still changes the label and a lost or
    // doubled one shows in the number.
    int jDown = 0, jUp = 0, fireDown = 0, fireUp = 0;

    // Called with the control that was pressed. The three list buttons share one name and
    // therefore one entry, which is why handlers receive the object itself. A null object or a
    // name not in the table does nothing.
    void ButtonsClickManagement(GameObject* pressed) {
        using Fn = void (TestController::*)(GameObject&);
        static const std::unordered_map<std::string, Fn> table = {
            {"ButtonAsk", &TestController::ask},        {"ButtonNotice", &TestController::notice},
            {"ButtonCount", &TestController::countUp},  {"ButtonDisabled", &TestController::countMany},
            {"ButtonUseIt", &TestController::pick},     {"ButtonSave", &TestController::save},
            {"ButtonPause", &TestController::pause},    {"ButtonOther", &TestController::other},
            {"DownPad", &TestController::padDown},      {"UpPad", &TestController::padUp},
            {"ToggleFog", &TestController::fogRouted},
        };
        if (!pressed) return;
        if (auto it = table.find(pressed->name()); it != table.end()) (this->*it->second)(*pressed);
    }

    void GotResponseFromModalPanel(ModalPanelShowModeMessage r) {
        // Indexed by the enum's number, so the order must follow ModalPanelShowModeMessage and the
        // value must lie between 0 and 3.
        static const char* names[] = {"Yes", "No", "Cancel", "Ok"};
        answerLabel->setText(names[static_cast<int>(r)]);
    }

    // Runs once a frame, even with the time scale at 0, which lets FrameLabel count frames during
    // a pause. The input checks are separate and share one label, so when several apply in the
    // same frame the last one's text stays.
    void update() override {
        ++framesSeen;
        frameLabel->setText(std::to_string(framesSeen));
        const engine::Input& in = runtime().input();
        if (in.getKeyDown(engine::Key::J)) {
            // Only the left-hand modifiers are read. With both held at the third press the label
            // reads "Alt+Shift+J down 3".
            const bool alt = in.getKey(engine::Key::LeftAlt), shift = in.getKey(engine::Key::LeftShift);
            keyLabel->setText(std::string(alt ? "Alt+" : "") + (shift ? "Shift+" : "") + "J down " + std::to_string(++jDown));
        }
        if (in.getKeyUp(engine::Key::J)) keyLabel->setText("J up " + std::to_string(++jUp));
        if (in.getButtonDown("Fire")) keyLabel->setText("Fire down " + std::to_string(++fireDown));
        if (in.getButtonUp("Fire")) keyLabel->setText("Fire up " + std::to_string(++fireUp));
    }

    // Ties the names to the methods for callers that look an operation up by its text. The
    // compiler does not check these strings, so a rename has to be made here and at the callers
    // together.
    static const engine::OperationTable& operationTable() {
        static const auto table = engine::OperationTable::of<TestController>({
            {"ButtonsClickManagement", &TestController::ButtonsClickManagement},
            {"GotResponseFromModalPanel", &TestController::GotResponseFromModalPanel},
        });
        return table;
    }
    const engine::OperationTable* operations() const override { return &operationTable(); }

private:
    // Only opens the panel; the answer comes later through GotResponseFromModalPanel.
    void ask(GameObject&) {
        modal->showModalPanel(nullptr, "Question", "Do you confirm?", ModalPanelShowMode::YesNo, false, "");
    }
    void notice(GameObject&) {
        modal->showModalPanel(nullptr, "Notice", "Saved.\nAll good", ModalPanelShowMode::Ok, false, "");
    }
    void countUp(GameObject&) { countLabel->setText(std::to_string(++count)); }
    // Adds 100 rather than 1, so a press that reaches the disabled button cannot be mistaken for
    // an ordinary count.
    void countMany(GameObject&) { countLabel->setText(std::to_string(count += 100)); }
    // The sibling index starts at 0, so the second list button, with index 1, gives "item 2". This
    // holds as long as the list contains nothing but these buttons.
    void pick(GameObject& item) { pickedLabel->setText("item " + std::to_string(item.siblingIndex() + 1)); }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the handler returns.
    void save(GameObject&) { std::ofstream(engine::Folders::dataFolder() / "saved.txt") << "saved\n"; }
    void pause(GameObject&) { engine::Time::setTimeScale(0.0f); }
    void other(GameObject&) { forgeon::storage::SceneChange::loadThroughLoadingScene("OtherScene"); }
    void padDown(GameObject&) { padLabel->setText("down"); }
    void padUp(GameObject&) { padLabel->setText("up"); }
    // Counts routed changes apart from the listener that writes on or off, so a test can tell that
    // both paths fired, and how often.
    void fogRouted(GameObject&) { routedLabel->setText("routed " + std::to_string(++routed)); }
};

// A router on `control` that finds the controller by its tag when it starts.
ButtonMessageForUI& route(GameObject& control, _EventType kind = _EventType::click) {
    ButtonMessageForUI& r = control.addComponent<ButtonMessageForUI>();
    r.wantAutoFind = true;
    r.useEvent = kind;
    return r;
}

engine::Label& text(GameObject& parent, const char* name, const char* value, float y) {
    engine::Label& l = ui::label(parent, name, ui::Place::topLeft(700, y, 300, 24), value);
    // Set explicitly because a test expects white; a caller can still change it through the
    // returned label, as RedText does.
    l.color = engine::Color::white();
    return l;
}

void buildControls(engine::Scene& scene) {
    forgeon::scenes::SceneBase base = forgeon::scenes::SceneScaffold::create(scene);
    engine::Runtime::BuildScope build(scene.runtime());
    GameObject& c = *base.canvas;
    TestController& tc = base.controller->addComponent<TestController>();
    tc.modal = base.modalPanel;

    float y = 10;
    // Moves down one row and returns the new position, so the first button sits at 44 and the
    // second at 78.
    auto next = [&y] { return y += 34; };
    // The name doubles as the caption, so a script that reads the text of ButtonCount finds
    // "ButtonCount".
    for (const char* name : {"ButtonAsk", "ButtonNotice", "ButtonCount", "ButtonSave", "ButtonPause", "ButtonOther"})
        route(ui::button(c, name, ui::Place::topLeft(10, next(), 200, 30), name).gameObject());
    engine::Button& disabled = ui::button(c, "ButtonDisabled", ui::Place::topLeft(10, next(), 200, 30), "Off");
    disabled.interactable = false;
    // The router is attached although the button is disabled; without it a press could change
    // nothing and the test would prove nothing.
    route(disabled.gameObject());
    route(ui::panel(c, "DownPad", ui::Place::topLeft(10, next(), 90, 30), engine::Color::white()), _EventType::ButtDown);
    // Uses y as it stands instead of next(), which puts this pad beside DownPad on the same row.
    route(ui::panel(c, "UpPad", ui::Place::topLeft(110, y, 90, 30), engine::Color::white()), _EventType::buttUP);

    engine::Label& fogLabel = text(c, "FogLabel", "off", 10);
    engine::Toggle& fog = ui::toggle(c, "ToggleFog", ui::Place::topLeft(10, next(), 200, 30), "Fog");
    // The listener holds a handle rather than a reference and tests it, so a change that comes
    // after the label is gone is ignored.
    fog.onValueChanged.addListener([h = engine::Handle<engine::Label>(&fogLabel)](bool on) {
        if (h) h->setText(on ? "on" : "off");
    });
    route(fog.gameObject());
    ui::toggle(c, "ToggleLocked", ui::Place::topLeft(10, next(), 200, 30), "Locked").interactable = false;

    engine::Label& levelLabel = text(c, "LevelLabel", "", 40);
    engine::Dropdown& level = ui::dropdown(c, "DropdownLevel", ui::Place::topLeft(10, next(), 200, 30),
                                           {"one", "two", "three"});
    level.onValueChanged.addListener([h = engine::Handle<engine::Label>(&levelLabel),
                                      d = engine::Handle<engine::Dropdown>(&level)](int i) {
        // The index starts at 0, so selecting 2 shows "three"; at() throws for an index outside
        // the options.
        if (h && d) h->setText(d->options().at(static_cast<std::size_t>(i)).text);
    });
    engine::Label& nameLabel = text(c, "NameLabel", "", 70);
    engine::InputField& name = ui::inputField(c, "InputName", ui::Place::topLeft(10, next(), 200, 30), "", "Name");
    name.onEndEdit.addListener([h = engine::Handle<engine::Label>(&nameLabel)](const std::string& t) {
        // The prefix tells an edit that ended with empty text from one that has not ended.
        if (h) h->setText("ended:" + t);
    });

    GameObject& list = ui::panel(c, "List", ui::Place::topLeft(10, next(), 200, 100));
    // The instances become children 0, 1 and 2 of the list, the order that the #1 to #3 numbers
    // and pick rely on.
    for (int i = 0; i < 3; ++i) scene.runtime().instantiate("ButtonUseIt", &list);

    tc.countLabel = &text(c, "CountLabel", "0", 100);
    tc.answerLabel = &text(c, "AnswerLabel", "", 130);
    tc.pickedLabel = &text(c, "Picked", "", 160);
    tc.padLabel = &text(c, "PadLabel", "", 190);
    tc.keyLabel = &text(c, "KeyLabel", "", 220);
    tc.frameLabel = &text(c, "FrameLabel", "", 250);
    tc.routedLabel = &text(c, "FogRouted", "", 280);
    text(c, "RedText", "red", 310).color = engine::Color::red();
    // Half alpha comes out as 80 in hexadecimal, hence the #00FF0080 that the scripts expect.
    ui::image(c, "Swatch", ui::Place::topLeft(700, 340, 40, 40), nullptr, engine::Color(0, 1, 0, 0.5f));
    GameObject& hidden = ui::panel(c, "HiddenPanel", ui::Place::topLeft(700, 400, 200, 60));
    text(hidden, "HiddenLabel", "secret", 0);
    // Switching off the panel also makes its label count as inactive, though the label itself is
    // not switched off.
    hidden.setActive(false);
    // The panel above every other control, as in the application's scenes.
    c.find("ModalPanel")->setAsLastSibling();
}

void buildOther(engine::Scene& scene) {
    forgeon::scenes::SceneBase base = forgeon::scenes::SceneScaffold::create(scene);
    text(*base.canvas, "OtherTitle", "Other scene", 10);
}

void buildLoading(engine::Scene& scene) { forgeon::scenes::buildLoadingScene(scene); }

}  // namespace

void registerScriptTestScenes(engine::Runtime& runtime) {
    runtime.resources().addTemplate("ButtonUseIt", [](GameObject& root) {
        // The transform is added first because the placement is applied to it. The size is set
        // here and the parent is given at instantiation.
        ui::Place::sized(200, 30).applyTo(root.addComponent<engine::RectTransform>());
        root.addComponent<engine::UiImage>();
        root.addComponent<engine::Button>();
        route(root);
    });
    runtime.scenes().registerScene("ControlsScene", 0, buildControls);
    runtime.scenes().registerScene("OtherScene", 1, buildOther);
    runtime.scenes().registerScene("LoadingScene", 2, buildLoading);
}

}  // namespace apptest
