// The main menu's compiled-game request panel: opening with the six-hour rule, the platform
// switches, the request task (checks, game checker, pack, upload, record) and the confirmation mail.
// The request's moment is stored only once the service has inserted its record.
#include <spdlog/spdlog.h>

#include <exception>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "net/KelFinalSendEMail.h"
#include "net/NetCommon.h"
#include "net/Settings.h"
#include "shell/CompiledRequestTime.h"
#include "shell/GameCheck.h"
#include "shell/MainMenuController.h"
#include "storage/GameFileNames.h"
#include "storage/IdentityCommon.h"
#include "storage/PreferenceKeys.h"
#include "storage/StorageCommon.h"
#include "ui/Captions.h"

namespace forgeon::shell {

namespace {

using forgeon::net::NetCommon;
using forgeon::storage::GameFileNames;
using forgeon::storage::StorageCommon;
using Keys = forgeon::storage::PreferenceKeys;
using Texts = CompiledRequestTexts;
using forgeon::ui::Captions;

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
// Packing and uploading both answer with this shorter marker. It is also a substring of the
// recording marker, so "***OK***" would pass a test for "*OK*", but "*OK*" does not pass a test
// for "***OK***".
constexpr std::string_view kPackedOk = "*OK*";
constexpr std::string_view kRecordedOk = "***OK***";

std::string pref(std::string_view key) { return engine::Preferences::shared().getString(key); }

// A substring test, so the marker may sit anywhere among other text. An empty response holds no
// marker and therefore counts as a failure.
bool holds(const std::string& response, std::string_view marker) { return response.find(marker) != std::string::npos; }

}  // namespace

// ---- opening and the six-hour rule -------------------------------------------------------------

void MainMenuController::openCompiledRequestPanel() {
    // Opening only asks the six-hour rule; the request itself goes through the recording variant
    // in checkIfCanRequestCompiledGame, so looking at the panel does not use up the player's turn.
    auto& d = compiledRequestData;
    engine::controls::show(PagelRequestCompiled.get(), true);
    // A request under way keeps its button and its progress: reopening must not offer a second one.
    if (compiledRequestRunning()) return;
    // Bar and bytes line may still show the end of an earlier request, so they stay hidden until
    // showRequestProgress turns them on again.
    engine::controls::show(d.SliderRequestProgress.get(), false);
    engine::controls::show(d.TextRequestProgress.get(), false);
    CompiledRequestTime::Ticks diff{};
    const bool allowed = CompiledRequestTime::getCanRequestCompilerTimeJustCheck(diff);
    const auto remaining = CompiledRequestTime::remaining(diff);
    if (allowed) {
        engine::controls::setUsable(d.ButtonRequestCompiled.get(), true);
        engine::controls::setColor(d.TextMessageInfo.get(), kWhite);
        return;
    }
    setRequestMessage(Texts::openingRefusal(CompiledRequestTime::formatDuration(remaining)));
    engine::controls::setUsable(d.ButtonRequestCompiled.get(), false);
    engine::controls::setColor(d.TextMessageInfo.get(), kRed);
}

bool MainMenuController::checkIfCanRequestCompiledGame() {
    auto& d = compiledRequestData;
    CompiledRequestTime::Ticks diff{};
    const bool canRequest = CompiledRequestTime::getCanRequestCompilerTimeJustCheck(diff);
    const auto remaining = CompiledRequestTime::remaining(diff);
    engine::controls::setUsable(d.ButtonRequestCompiled.get(), false);
    if (!canRequest) {
        setRequestMessage(Texts::recordingRefusal(remaining));
        return false;
    }
    if (!StorageCommon::fileExists(GameFileNames::levelFile(0))) {
        setRequestMessage(Captions::text(Texts::kNoLevels));
    } else if (!StorageCommon::fileExists(GameFileNames::gamePackageFile())) {
        setRequestMessage(Captions::text(Texts::kNoPackage));
    } else if (!StorageCommon::fileExists(GameFileNames::gameWideFile(GameFileNames::GameWide::Description))) {
        setRequestMessage(Captions::text(Texts::kNoDescription));
    } else {
        setRequestMessage(Captions::text(Texts::kCanRequest));
    }
    return true;
}

// ---- the form ----------------------------------------------------------------------------------

void MainMenuController::setRequestMessage(std::string_view text) {
    // Changes the text and leaves the colour as it was last set, so a caller that needs red or
    // white must set that itself.
    engine::controls::setText(compiledRequestData.TextMessageInfo.get(), text);
}

// A failure reads red, as the six-hour refusal does; the next request starts white again.
void MainMenuController::failCompiledRequest(std::string_view text) {
    // This only updates the panel and does not stop the coroutine; each caller in
    // executeCompiledRequest must follow it with co_return, or the next stage would run after a
    // failure.
    setRequestMessage(text);
    engine::controls::setColor(compiledRequestData.TextMessageInfo.get(), kRed);
    engine::controls::setUsable(compiledRequestData.ButtonRequestCompiled.get(), true);
}

std::optional<std::string> MainMenuController::compiledRequestProblem() const {
    const auto& d = compiledRequestData;
    const std::string first = engine::controls::text(d.InputFieldFirstMail.get());
    const std::string second = engine::controls::text(d.InputFieldSecondMail.get());
    if (auto reason = CompiledRequestForm::emailProblem(first, second))
        return Texts::wrongEmail(*reason);
    // Each field is named by its caption on the form.
    const std::pair<forgeon::ui::Caption, const engine::ObjectHandle*> pieces[] = {
        {{"TextVersion", "Version"}, &d.InputVersion},
        {{"TextBuildNumber", "Build"}, &d.InputBuildNumber},
        {{"TextBundle", "Bundle"}, &d.InputFieldBundle}};
    for (const auto& [caption, field] : pieces) {
        if (auto problem = CompiledRequestForm::pieceProblem(Captions::text(caption), engine::controls::text(field->get())))
            return problem;
    }
    if (!StorageCommon::fileExists(GameFileNames::gamePackageFile())) return Captions::text(Texts::kNotSaved);
    return std::nullopt;
}

CompiledRequestPlatform MainMenuController::chosenPlatform() const {
    // APK is the answer when the switch root is missing or when no recognised switch is on.
    CompiledRequestPlatform platform = CompiledRequestPlatform::APK;
    engine::GameObject* root = compiledRequestData.PlatformToggleRoot.get();
    if (root == nullptr) return platform;
    // Every active switch in hierarchy order; the last one that is on wins.
    root->visit(
        [&](engine::GameObject& o) {
            // Objects whose names match no platform are passed over, so labels and other children
            // under the root do not affect the choice.
            const auto named = CompiledRequestForm::platformOfToggle(o.name());
            if (named && engine::controls::isOn(&o)) platform = *named;
            return true;
        },
        engine::IncludeInactive::No);
    return platform;
}

std::string MainMenuController::compiledRequestDescription(CompiledRequestPlatform platform) const {
    const auto& d = compiledRequestData;
    CompiledRequestPieces pieces;
    pieces.platform = platform;
    // Besides the form's fields, the text gets the sandbox state and local address of the running
    // machine. Both extra switches are handed over whichever platform was chosen.
    pieces.sandbox = engine::sandboxStateName(runtime().platform().sandboxState());
    pieces.ipAddress = NetCommon::LocalIPAddress();
    pieces.version = engine::controls::text(d.InputVersion.get());
    pieces.build = engine::controls::text(d.InputBuildNumber.get());
    pieces.bundle = engine::controls::text(d.InputFieldBundle.get());
    pieces.androidGradle = engine::controls::isOn(d.ToggleExtraInfoANDROID.get());
    pieces.macStore = engine::controls::isOn(d.MACWantStoreVersion.get());
    return CompiledRequestForm::description(pieces);
}

void MainMenuController::showRequestProgress(CompiledRequestTexts::Phase phase, std::uint64_t done, std::uint64_t total) {
    auto& d = compiledRequestData;
    engine::controls::show(d.SliderRequestProgress.get(), true);
    engine::controls::show(d.TextRequestProgress.get(), true);
    if (engine::GameObject* bar = d.SliderRequestProgress.get()) {
        if (auto* slider = bar->getComponent<engine::Slider>())
            slider->setNormalizedValue(total == 0 ? 0.0f : static_cast<float>(static_cast<double>(done) / static_cast<double>(total)));
    }
    engine::controls::setText(d.TextRequestProgress.get(), Texts::progress(phase, done, total));
}

// ---- the request -------------------------------------------------------------------------------

bool MainMenuController::compiledRequestRunning() const { return compiledRequestTask_.running(); }

void MainMenuController::startCompiledRequest() {
    // The button is unusable while a request runs; this also holds for a call by name.
    if (compiledRequestRunning()) return;
    // The stored handle is what compiledRequestRunning looks at, so dropping it would let a second
    // request start beside the first.
    compiledRequestTask_ = startCoroutine(executeCompiledRequest());
}

engine::Task MainMenuController::executeCompiledRequest() {
    auto& d = compiledRequestData;
    engine::controls::setUsable(d.ButtonRequestCompiled.get(), false);
    engine::controls::setColor(d.TextMessageInfo.get(), kWhite);

    if (auto problem = compiledRequestProblem()) {
        failCompiledRequest(*problem);
        co_return;
    }
    const std::filesystem::path dataFolder = engine::Folders::dataFolder();
    const std::string uid = forgeon::storage::IdentityCommon::getSetRandUniqueIdentifier();
    const std::string game = pref(Keys::GAME_NAME);
    // Before the six hours are taken: a game that cannot be built must not cost the player them.
    if (const GameChecker& checker = gameChecker()) {
        std::vector<std::string> faults;
        try {
            faults = checker(dataFolder, uid, game);
        } catch (const std::exception& e) {
            // A game that cannot be checked is not sent either.
            spdlog::error("compiled request: the game checker failed: {}", e.what());
            faults = {Captions::formatted(Texts::kNotChecked, {e.what()})};
        }
        if (!faults.empty()) {
            failCompiledRequest(Texts::gameFaults(faults));
            co_return;
        }
    }
    // Within six hours of the last recorded request nothing is packed, sent or recorded; the
    // check's own message stays and so does the unusable button. Nothing is stored yet.
    if (!checkIfCanRequestCompiledGame()) co_return;
    const CompiledRequestPlatform platform = chosenPlatform();
    const std::string mailTo = engine::controls::text(d.InputFieldFirstMail.get());
    setRequestMessage(Captions::text(Texts::kPleaseWait));
    co_await engine::endOfFrame();

    const std::string archive = uid + "_" + game + "_KelCompressed.zip";
    if (StorageCommon::fileExists(archive)) {
        if (auto removed = StorageCommon::deleteFile(archive); !removed)
            spdlog::warn("compiled request: the old archive could not be deleted: {}", removed.error());
    }
    co_await engine::endOfFrame();

    NetCommon::executedRequestResponce.clear();
    showRequestProgress(Texts::Phase::Packing, 0, 0);
    co_await NetCommon::CompressZip(dataFolder.string(), archive,
                                    [this](std::uint64_t done, std::uint64_t total) { showRequestProgress(Texts::Phase::Packed, done, total); });
    co_await engine::endOfFrame();
    if (!holds(NetCommon::executedRequestResponce, kPackedOk)) {
        failCompiledRequest(Captions::formatted(Texts::kFailed, {NetCommon::executedRequestResponce}));
        co_return;
    }

    NetCommon::executedRequestResponce.clear();
    showRequestProgress(Texts::Phase::Sent, 0, 0);
    co_await NetCommon::UploadFile((dataFolder / archive).string(), archive,
                                   [this](std::uint64_t done, std::uint64_t total) { showRequestProgress(Texts::Phase::Sent, done, total); });
    if (!holds(NetCommon::executedRequestResponce, kPackedOk)) {
        failCompiledRequest(Captions::formatted(Texts::kFailed, {NetCommon::executedRequestResponce}));
        co_return;
    }

    const std::string description = compiledRequestDescription(platform);
    NetCommon::executedRequestResponce.clear();
    co_await NetCommon::insertCompiledGameRequest(pref(Keys::PLAYER_NICK), game, uid, mailTo, description, archive);
    if (!holds(NetCommon::executedRequestResponce, kRecordedOk)) {
        failCompiledRequest(Captions::formatted(Texts::kFailed, {NetCommon::executedRequestResponce}));
        co_return;
    }
    // The six hours start here, with the service's record; every failure above left them free.
    CompiledRequestTime::recordRequest();
    setRequestMessage(Captions::text(Texts::kDone));
    co_await sendCompiledRequestMail(platform, mailTo);
}

engine::Task MainMenuController::sendCompiledRequestMail(CompiledRequestPlatform platform, std::string mailTo) {
    const CompiledRequestMail mail = CompiledRequestForm::confirmationMail(
        platform, pref(Keys::GAME_NAME), forgeon::net::Settings::shared().get("maker.web_url"));
    const bool throughScript = !gameDataScriptable || gameDataScriptable->usePhpWebToSendMail;
    if (throughScript) {
        forgeon::net::KelFinalSendEMail::sendResult = false;
        co_await forgeon::net::KelFinalSendEMail::sendEMailPhp(mailTo, mail.subject, mail.scriptLines);
        if (!forgeon::net::KelFinalSendEMail::sendResult) setRequestMessage(Captions::text(Texts::kMailFailed));
        co_return;
    }
    // Blocks the frame for up to 20 seconds. A mail that did not go out is said, so the success
    // message's promise of a mail is not left standing.
    if (!NetCommon::sendEMail(mailTo, mail.subject, mail.smtpBody)) setRequestMessage(Captions::text(Texts::kMailFailed));
}

}  // namespace forgeon::shell
