/*
 * Tests the save and load popups from the click to the file on disk and back to the board. A test
 * fills the bottom row with one kind, shows a popup, selects a slot and presses a button; the
 * action itself happens after a wait, so Run moves the clock past it before the result is read.
 * SaveSlotActions is called directly where a test only needs a slot to be filled beforehand.
 * Messages are read from the general popup canvas, files through the slot paths, and the ads
 * object tells whether an interstitial was shown or is still open.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Time.h"
#include "Engine/IO/FileIO.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "MainGame/Scripts/GameLogic/Grid/BoardSaveFormat.h"
#include "MainGame/Scripts/Config/AdsPlacement.h"
#include "MainGame/Scripts/GameLogic/GridMgr.h"
#include "MainGame/Scripts/Manager/SpriteMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/SceneMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/PopupConfirmSave.h"
#include "MainGame/Scripts/UI/PopupLoad.h"
#include "MainGame/Scripts/UI/PopupSaveLoad.h"
#include "MainGame/Scripts/UI/PopupText.h"
#include "MainGame/Scripts/UI/SaveSlotActions.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

using Engine::GameObject;
using ET = ElementType;

// Starts each test inside the sandbox with a board that has tiles, because both saving and loading
// need one.
class SaveSlotPopupsTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Comes before StartShell, so that the popups' components are registered by the time the
        // shell creates objects from prefabs.
        SaveSlotActions::RegisterComponents();
        mgr = StartShell();
        ASSERT_NE(mgr, nullptr);
        mgr->sceneMgr->LoadGameplaySandbox();
        Step();
        ASSERT_NE(GridMgr::instance, nullptr);
        // Entering the sandbox may already have built the board. This one is made only when there
        // are no tiles, so an existing board keeps its size.
        if (GridMgr::instance->Board().MaxTile() == 0) {
            GridMgr::instance->BuildBoard({0, 0}, 1.0f, 0.6f);
        }
        ASSERT_GT(GridMgr::instance->Board().MaxTile(), 0);
    }

    GridBoard& board() { return GridMgr::instance->Board(); }

    GameObject* ShowSaveLoad()
    {
        GameObject* popup = popups().ShowPopup(PopupName::PopupSaveLoad, CanvasType::CanvasPopupGameplay);
        Step();
        return popup;
    }
    static void Click(GameObject* popup, const char* name)
    {
        Engine::Transform* t = TransformUltil::FindTransformRecursive(popup->transform(), name);
        ASSERT_NE(t, nullptr) << name;
        t->gameObject()->GetComponent<Engine::Button>()->onClick();
    }
    // Collects the texts of the active messages. Pooled ones that are switched off still hang
    // under the canvas with their old text, so they are skipped.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> out;
        for (Engine::Transform* t : popups().trCanvasPopupGeneral->children()) {
            if (t->gameObject()->activeSelf() && t->gameObject()->GetComponent<PopupText>()) {
                out.push_back(t->gameObject()->GetComponent<PopupText>()->txt_content->text());
            }
        }
        return out;
    }
    bool Shows(const std::string& text)
    {
        for (const std::string& t : Texts()) {
            if (t == text) {
                return true;
            }
        }
        return false;
    }
    // Advances the virtual clock by `seconds` in frames of 1/60 s.
    static void Run(double seconds)
    {
        // Adding 0.5 rounds to the nearest frame. For 0.3 s the product should be 18 but may come
        // out a hair below it, and plain truncation would then run 17 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            Step();
        }
    }
    std::string SavedText(int slot)
    {
        std::string text;
        Engine::FileIO::ReadText(SaveSlotActions::Slots().SaveDataPath(slot), text);
        return text;
    }
    // Fills row 0, the bottom row, so the cells have nothing to fall into and Tile(0, 0) can later
    // tell which kind was saved or loaded.
    void Fill(ET kind)
    {
        for (int32_t x = 0; x < board().Width(); ++x) {
            board().ChangeTileElement(x, 0, kind);
        }
    }

    GameMgr* mgr = nullptr;
};

} // namespace

TEST_F(SaveSlotPopupsTest, EmptySlotLoadsToAMessageAndSavesAfterTheWait)
{
    GameObject* popup = ShowSaveLoad();
    auto* saveLoad = popup->GetComponent<PopupSaveLoad>();
    ASSERT_EQ(saveLoad->slotUIs.size(), 4u);
    EXPECT_TRUE(mgr->generalVariables->isLockGameplay);
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_EQ(saveLoad->slotUIs[2].img_preview->sprite, mgr->spriteMgr->sprite_newSlot);

    saveLoad->OnClickSlot(2);
    EXPECT_TRUE(saveLoad->slotUIs[2].go_selected->activeSelf());
    EXPECT_FALSE(saveLoad->slotUIs[0].go_selected->activeSelf());
    Click(popup, "bt_load");
    EXPECT_TRUE(Shows("Slot is empty."));

    Fill(ET::brick);
    // Taken just before the save is asked for. It is the state the file must hold, whatever is
    // drawn during the wait.
    ModelMatrixTile asked;
    asked.CollectFrom(board().Tiles().data(), board().Width(), board().Height());
    Click(popup, "bt_save");
    EXPECT_TRUE(Shows("Saving"));
    EXPECT_FALSE(popup->activeSelf()) << "the popup closes at once";
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    // Drawing during the wait does not reach the slot.
    Fill(ET::water);
    // The two halves bracket the wait: nothing is written after 0.3 s, and the file is there after
    // 0.6 s. The message comes later still, between 0.6 s and 1.1 s.
    Run(0.3);
    EXPECT_FALSE(SaveSlotActions::HasSave(2));
    Run(0.3);
    ASSERT_TRUE(SaveSlotActions::HasSave(2));
    ModelMatrixTile saved;
    std::string error;
    // Compares the parsed tiles and not the text, so the check does not depend on how the file is
    // laid out.
    ASSERT_TRUE(BoardSaveFormat::Parse(SavedText(2), saved, error)) << error;
    EXPECT_EQ(saved.tiles, asked.tiles);
    EXPECT_FALSE(Shows("Save done!"));
    Run(0.5);
    EXPECT_TRUE(Shows("Save done!"));
}

// The outcome of a save is shown once the interstitial that follows it is closed, never under
// it: a failed save (the data folder refusing the files) says so where the player sees it.
TEST_F(SaveSlotPopupsTest, TheSaveOutcomeShowsOnTopOnceTheAdIsClosed)
{
    const std::string inter(AdsPlacement::FullscreenInGame);
    ads.ready[inter] = true;
    // Keeps the interstitial open until CloseOpenAds, so the test decides when the message is
    // allowed to appear.
    ads.staysOpen[inter] = true;
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "failed save" : "save done");
        const char* text = fails ? "Save failed!" : "Save done!";
        Fill(ET::brick);
        GameObject* popup = ShowSaveLoad();
        // Each pass uses its own empty slot, 1 and then 3, so no overwrite question comes between
        // the click and the save.
        popup->GetComponent<PopupSaveLoad>()->OnClickSlot(fails ? 1 : 3);
        {
            // The write failure lasts as long as this object. The block stays open through the 0.6
            // s because the file is written at the end of the wait, not at the click.
            std::optional<Engine::FileIO::ScopedWriteFailure> readOnly;
            if (fails) readOnly.emplace(Engine::WriteStage::CreateTemporary, "DataSandBox");
            Click(popup, "bt_save");
            Run(0.6);
        }
        EXPECT_EQ(SaveSlotActions::HasSave(fails ? 1 : 3), !fails);
        ASSERT_EQ(ads.openAds.size(), 1u) << "the interstitial is up";
        Run(3.0);
        EXPECT_FALSE(Shows(text)) << "nothing is drawn under the open ad";
        ads.CloseOpenAds();
        Run(0.6);
        EXPECT_TRUE(Shows(text));
        // The last child of a canvas is drawn over the others, so the message has to be at the
        // back of the list.
        Engine::Transform* top = popups().trCanvasPopupGeneral->children().back();
        ASSERT_NE(top->gameObject()->GetComponent<PopupText>(), nullptr);
        EXPECT_EQ(top->gameObject()->GetComponent<PopupText>()->txt_content->text(), text) << "on top";
        // Gives this message time to go away before the next pass looks for its own.
        Run(3.0);
    }
}

TEST_F(SaveSlotPopupsTest, UsedSlotAsksBeforeOverwriting)
{
    Fill(ET::sand);
    ASSERT_TRUE(SaveSlotActions::Save(2, SaveSlotActions::Capture()).ok());
    const std::string before = SavedText(2);
    GameObject* popup = ShowSaveLoad();
    auto* saveLoad = popup->GetComponent<PopupSaveLoad>();
    ASSERT_NE(saveLoad->slotUIs[2].img_preview->sprite, nullptr);
    EXPECT_NE(saveLoad->slotUIs[2].img_preview->sprite, mgr->spriteMgr->sprite_newSlot);
    const auto oldPreview = saveLoad->slotUIs[2].img_preview->sprite;

    saveLoad->OnClickSlot(2);
    Click(popup, "bt_save");
    PopupConfirmSave* confirm = mgr->uiMgr->popupConfirmSave;
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->gameObject()->activeSelf());
    // Slots count from 0 in code and from 1 on screen, so index 2 is shown as 3.
    EXPECT_EQ(confirm->txt_title->text(), "Save To Slot 3?");
    EXPECT_TRUE(popup->activeSelf());

    Click(confirm->gameObject(), "bt_cancel");
    EXPECT_FALSE(confirm->gameObject()->activeSelf());
    EXPECT_TRUE(popup->activeSelf());

    Click(popup, "bt_save");
    // Changes the bottom row from sand to wood before confirming, so that an overwritten file and
    // its preview must differ from the first save.
    Fill(ET::wood);
    Click(confirm->gameObject(), "bt_confirm");
    EXPECT_FALSE(confirm->gameObject()->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 0) << "the game stays paused under the open popup";
    // The time scale is 0 here and the save still has to happen, so its wait cannot be counted in
    // game time.
    Run(0.6);
    EXPECT_NE(SavedText(2), before);
    EXPECT_NE(saveLoad->slotUIs[2].img_preview->sprite, oldPreview) << "the preview follows the save";
    Run(0.5);
    EXPECT_TRUE(Shows("Save done!"));
    EXPECT_TRUE(popup->activeSelf());
}

TEST_F(SaveSlotPopupsTest, LoadReplacesTheBoardOnceAndClosesThePopup)
{
    // Slots 0 and 1 get different kinds and the board a third, so one look at Tile(0, 0) tells
    // which load took place, or that none did.
    Fill(ET::brick);
    ASSERT_TRUE(SaveSlotActions::Save(0, SaveSlotActions::Capture()).ok());
    Fill(ET::sand);
    ASSERT_TRUE(SaveSlotActions::Save(1, SaveSlotActions::Capture()).ok());
    Fill(ET::water);

    ads.calls.clear();
    GameObject* popup = ShowSaveLoad();
    auto* saveLoad = popup->GetComponent<PopupSaveLoad>();
    EXPECT_EQ(saveLoad->indexSelected, 0);
    Click(popup, "bt_load");
    EXPECT_TRUE(Shows("Loading"));
    // A second tap, even on another slot, does nothing while the first load waits.
    saveLoad->OnClickSlot(1);
    Click(popup, "bt_load");
    Run(0.6);
    EXPECT_EQ(board().Tile(0, 0).elementType, ET::brick);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(mgr->generalVariables->isLockGameplay);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_TRUE(ads.Called("show:fullscreenInGame"));

    // A slot whose text is refused leaves the board and says so.
    ASSERT_TRUE(Engine::FileIO::WriteText(SaveSlotActions::Slots().SaveDataPath(3), R"({"tiles":[{"elementType":500}]})"));
    popup = ShowSaveLoad();
    saveLoad = popup->GetComponent<PopupSaveLoad>();
    saveLoad->OnClickSlot(3);
    ads.calls.clear();
    Click(popup, "bt_load");
    Run(0.6);
    EXPECT_TRUE(Shows(std::string(GridSaveSlots::kTextLoadFailed)));
    // A refused load shows no ad and leaves the popup open, so the player can choose another slot
    // at once.
    EXPECT_FALSE(ads.Called("show:fullscreenInGame"));
    EXPECT_EQ(board().Tile(0, 0).elementType, ET::brick);
    EXPECT_TRUE(popup->activeSelf());
}

TEST_F(SaveSlotPopupsTest, AShownAgainPopupKeepsItsSlotAndFollowsSavesMadeMeanwhile)
{
    GameObject* popup = ShowSaveLoad();
    auto* saveLoad = popup->GetComponent<PopupSaveLoad>();
    saveLoad->OnClickSlot(1);
    Click(popup, "bt_close");
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(mgr->generalVariables->isLockGameplay);
    EXPECT_EQ(Engine::Time::timeScale(), 1);

    // This save goes past the popup while it is hidden. The preview can be right only if the popup
    // reads the slots again each time it is shown.
    Fill(ET::sand);
    ASSERT_TRUE(SaveSlotActions::Save(1, SaveSlotActions::Capture()).ok());
    GameObject* again = ShowSaveLoad();
    ASSERT_EQ(again, popup) << "one pooled instance";
    EXPECT_EQ(saveLoad->indexSelected, 1);
    ASSERT_NE(saveLoad->slotUIs[1].img_preview->sprite, nullptr);
    EXPECT_NE(saveLoad->slotUIs[1].img_preview->sprite, mgr->spriteMgr->sprite_newSlot);
    // The preview has one texel per board column, so its width tells a picture of this board from
    // some other sprite.
    EXPECT_EQ(saveLoad->slotUIs[1].img_preview->sprite->texture()->width(), board().Width());
}

TEST_F(SaveSlotPopupsTest, LoadOnlyPopupEntersTheSandboxAfterLoading)
{
    Fill(ET::brick);
    ASSERT_TRUE(SaveSlotActions::Save(0, SaveSlotActions::Capture()).ok());
    Fill(ET::water);
    GameObject* popup = popups().ShowPopup(PopupName::PopupLoad, CanvasType::CanvasPopupGameplay);
    Step();
    EXPECT_FALSE(mgr->generalVariables->isLockGameplay) << "it neither locks nor pauses";
    auto* load = popup->GetComponent<PopupLoad>();
    // The empty slot comes first: its message must leave the popup open and usable, since the same
    // instance then loads slot 0.
    load->OnClickSlot(3);
    Click(popup, "bt_load");
    EXPECT_TRUE(Shows("Slot is empty."));
    load->OnClickSlot(0);
    Click(popup, "bt_load");
    EXPECT_TRUE(Shows("Loading"));
    Run(0.6);
    EXPECT_EQ(board().Tile(0, 0).elementType, ET::brick);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(mgr->generalVariables->currentGameMode, GameMode::Sandbox);
}
