/*
 * Fills in the player's on-screen display as soon as its object wakes, then attaches to the same
 * root the components that work with it. Control runs once, straight through: caption texts go
 * into the kit's display, the canvas that comes back receives the life bar and the top-view
 * button, and the new components are pointed at the canvas, the root or the follow camera.
 * Afterwards only the button's listener still runs, turning a press into a message to the root.
 */
#include "scenes/play/PlayerInterfaceBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiBuilder.h"
#include "kit/KitRig.h"
#include "engine/render/Camera.h"
#include "play/KelPlayerCustomControl.h"
#include "play/NewSmoothFollow.h"
#include "play/PlayerDamageController.h"
#include "play/TopViewSwitch.h"
#include "scenes/SceneUiKit.h"
#include "scenes/TranslatedCaptions.h"
#include "ui/Captions.h"

namespace forgeon::scenes {

namespace ui = engine::ui;

void PlayerInterfaceBuilder::awake() {
    // The touch controls belong to the scene (play mode shows them), not to this canvas.
    kit::HudWords words;
    // Each call passes the kit's own default wording along with the record name, and the whole set
    // must be ready before buildHud receives it.
    words.hitPoints = forgeon::ui::Captions::textFor("HudHitPoints", words.hitPoints);
    words.reloading = forgeon::ui::Captions::textFor("HudReloading", words.reloading);
    words.grenades = forgeon::ui::Captions::textFor("HudGrenades", words.grenades);
    words.hunger = forgeon::ui::Captions::textFor("HudHunger", words.hunger);
    words.thirst = forgeon::ui::Captions::textFor("HudThirst", words.thirst);
    words.paused = forgeon::ui::Captions::textFor("TextGamePaused", words.paused);
    kit::HudParts hud = kit::KitRig::buildHud(runtime(), false, words);
    engine::GameObject& canvas = *hud.canvas;
    engine::GameObject& life = ui::panel(canvas, "PanelPlayerLife", ui::Place::topLeft(20, 120, 260, 26),
                                         engine::Color{0, 0, 0, 0.35f});
    auto& bar = ui::slider(life, "SliderPlayerLife", ui::Place::fill(3), 0, 100, 100);
    // The bar only displays life, so the player must not be able to drag it.
    bar.interactable = false;

    engine::GameObject& root = gameObject();
    auto& damage = root.addComponent<play::PlayerDamageController>();
    damage.canvasPlayerUI = &canvas;
    auto& custom = root.addComponent<play::KelPlayerCustomControl>();
    custom.canvasPlayerUI = &canvas;

    // The top view: a follow camera that keeps behind the player, shown by the key or the button.
    engine::GameObject& followCamera = root.createChild("CameraFollowTopView");
    auto& camera = followCamera.addComponent<engine::Camera>();
    camera.farClipPlane = play::NewSmoothFollow::kNormalFarClip;
    followCamera.addComponent<play::NewSmoothFollow>().target = &root;
    auto& views = root.addComponent<play::TopViewSwitch>();
    views.followCamera = &followCamera;
    auto& button = ui::button(canvas, "ButtonTopView", ui::Place::topLeft(1170, 370, 90, 40),
                              forgeon::ui::Captions::textFor("TextButtonTopView", "Top"));
    translatedCaption(button.gameObject());
    // The listener captures a handle, not the root reference, and asks it for the object at each
    // press. Once the handle yields null, the click still sounds but no message is sent.
    engine::ObjectHandle switchOwner = &root;
    button.onClick.addListener([switchOwner] {
        uikit::playClickSound();
        if (engine::GameObject* owner = switchOwner.get()) owner->sendMessage("gotTopViewSwitch");
    });
}

}  // namespace forgeon::scenes
