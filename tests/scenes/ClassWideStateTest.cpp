// One call resets the class-wide values of every layer, whichever layer set them.
#include <gtest/gtest.h>

#include "editor/MainGameController.h"
#include "editor/SpawnMarkerLabels.h"
#include "engine/core/ClassWideState.h"
#include "engine/platform/Folders.h"
#include "kit/FpsInput.h"
#include "net/KelFinalSendEMail.h"
#include "net/NetCommon.h"
#include "storage/GameData.h"
#include "storage/PlayContext.h"
#include "support/TestWorld.h"
#include "ui/image/PendingImagePick.h"

using forgeon::net::NetCommon;
using forgeon::net::KelFinalSendEMail;

using namespace forgeon::editor;

using namespace forgeon::ui;

namespace {

// Gives class-wide values in the storage, net, kit, ui and editor code a state that differs from
// their start, makes one reset call and checks each of them. A class whose values are left out of
// that reset fails on its own line, so new class-wide state should get a line before the call and
// one after it.
TEST(ClassWideState, OneResetCoversEveryLayer) {
    using forgeon::storage::GameData;
    using forgeon::storage::PlayContext;
    {
        testsupport::TestWorld world;
        world.runtime().makeCurrent();
        GameData::workingOnLevelNumber = 7;
        GameData::isGameInPlayMode = true;
        PlayContext::loadSceneJustForView = true;
        PlayContext::GameName = "Zombies";
        NetCommon::executedRequestResponce = "*OK* : done";
        KelFinalSendEMail::sendResult = true;
        kit::FpsInput::canFire = true;
        // The pick is begun and not finished, so it is the reset that has to end it.
        PendingImagePick::begin(engine::ObjectHandle{});
        forgeon::editor::SpawnMarkerLabels::refreshFromLevelFile("none");
        // Remembered before the reset because the generation has no fixed value to expect; the
        // check at the end asks only that it changed.
        const unsigned folders = engine::Folders::generation();
        engine::resetClassWideState();
        EXPECT_EQ(GameData::workingOnLevelNumber, 0);
        EXPECT_FALSE(GameData::isGameInPlayMode);
        EXPECT_FALSE(PlayContext::loadSceneJustForView);
        EXPECT_EQ(PlayContext::GameName, "");
        EXPECT_EQ(NetCommon::executedRequestResponce, "");
        EXPECT_FALSE(KelFinalSendEMail::sendResult);
        EXPECT_FALSE(kit::FpsInput::canFire);
        EXPECT_FALSE(PendingImagePick::pending());
        EXPECT_EQ(forgeon::editor::SpawnMarkerLabels::labelFor(0, 0), std::nullopt);
        EXPECT_NE(engine::Folders::generation(), folders);  // the folders are forgotten too
    }
}

}  // namespace
