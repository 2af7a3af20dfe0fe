/*
 * Runs the sandbox screen inside a started shell and checks the screen, the grid and the board
 * against each other. Each test enters from home by the bt_sandbox button, then presses the
 * screen's buttons through their onClick or sets the grid's finger fields, and calls Step to let a
 * frame act on them. Results are read from UIGameplay for what is shown, from GridMgr::instance
 * for what is selected, and from its Board for what was drawn. The ads object decides whether a
 * reward video is ready, pays out or is held back. The element lock list is global, so it is saved
 * and put back around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Input/Input.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "MainGame/Scripts/Config/AdsPlacement.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/GameLogic/GridMgr.h"
#include "MainGame/Scripts/GameLogic/GridToolTable.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/PopupText.h"
#include "MainGame/Scripts/UI/UIBoundary.h"
#include "MainGame/Scripts/UI/UIGameplay.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/UI/SaveSlotActions.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

using ET = ElementType;

// Adds three things to the shell fixture: a copy of the lock list, the running GameMgr, and
// helpers that go through the popups as a player would.
class SandboxScreenTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Copied before any test body runs, because a rewarded click takes a kind out of this same
        // list.
        savedLocks_ = GameConfig::elementSandboxLock();
        mgr = StartShell();
        ASSERT_NE(mgr, nullptr);
    }
    void TearDown() override
    {
        // elementSandboxLock returns the list itself, so this assignment writes the saved kinds
        // back. Without it, lava unlocked in one test would still be unlocked for the next one in
        // the same process.
        GameConfig::elementSandboxLock() = savedLocks_;
        ShellFixture::TearDown();
    }

    // Goes from the popup name to its prefab row and asks the pool for the last active instance of
    // that prefab. The result is null when the name has no row or the row has no prefab.
    Engine::GameObject* Live(PopupName name)
    {
        const auto* row = popups().uiPrefabs.Find(name);
        return row && row->uiPrefab ? SimplePool::GetLastActiveobj(row->uiPrefab) : nullptr;
    }
    // The search goes down through all levels of the screen, so the name need not be a direct
    // child, but the object found must carry a Button. A failed ASSERT here ends this helper, not
    // the test that called it.
    void Click(PopupName screen, const char* name)
    {
        Engine::GameObject* go = Live(screen);
        ASSERT_NE(go, nullptr);
        Engine::Transform* t = TransformUltil::FindTransformRecursive(go->transform(), name);
        ASSERT_NE(t, nullptr) << name;
        t->gameObject()->GetComponent<Engine::Button>()->onClick();
    }
    // Returns the screen the UI manager holds one frame after the click. Tests that use the
    // pointer assert it first, since it is null when the screen did not come up.
    UIGameplay* EnterSandbox()
    {
        Click(PopupName::UIHome, "bt_sandbox");
        Step();
        return mgr->uiMgr->uiGameplay;
    }
    // Leaves the way a player does, through the pause popup's home button, and gives the change
    // one frame before the caller goes on.
    void LeaveSandbox()
    {
        popups().ShowPopup(PopupName::PopupPause, CanvasType::CanvasPopupGameplay);
        Click(PopupName::PopupPause, "bt_home");
        Step();
    }
    // Gives an empty string when no message is up, so a comparison with an expected text fails
    // cleanly instead of reading a null popup.
    std::string PopupTextShown()
    {
        Engine::GameObject* go = SimplePool::GetLastActiveobj(popups().popupTextPrefab);
        auto* popup = go && go->activeInHierarchy() ? go->GetComponent<PopupText>() : nullptr;
        return popup && popup->txt_content ? popup->txt_content->text() : std::string();
    }

    GameMgr* mgr = nullptr;
    std::vector<ElementType> savedLocks_;
};

TEST_F(SandboxScreenTest, EnteringBuildsTheBoardOnceAndKeepsItOnReturn)
{
    GridMgr* grid = GridMgr::instance;
    ASSERT_NE(grid, nullptr);
    // The grid asks for its rate when it is created; the city manager, starting with the scene
    // after it, asks for 120.
    EXPECT_EQ(Engine::Time::targetFrameRate(), 120);
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::Screen::kNeverSleep);
    ASSERT_NE(EnterSandbox(), nullptr);
    ASSERT_GT(grid->grid_width(), 10);
    ASSERT_GT(grid->grid_height(), 10);
    // Kept to compare by identity later: coming back to the screen and resizing it must both reuse
    // this object.
    auto texture = grid->mainTexture2D;
    ASSERT_NE(texture, nullptr);
    // The texture has one texel per cell, and point filtering keeps cell edges sharp when it is
    // scaled up.
    EXPECT_EQ(texture->width(), grid->grid_width());
    EXPECT_EQ(texture->height(), grid->grid_height());
    EXPECT_EQ(texture->filterMode(), Engine::FilterMode::Point);
    // The counter is compared with this value later, so a rebuild that happened to give the same
    // size would still be noticed.
    const int builds = grid->textureBuilds();
    const int width = grid->grid_width();

    LeaveSandbox();
    EnterSandbox();
    LeaveSandbox();
    EnterSandbox();
    EXPECT_EQ(grid->mainTexture2D, texture);
    EXPECT_EQ(grid->textureBuilds(), builds);
    EXPECT_EQ(grid->grid_width(), width);

    // A taller banner shrinks the play area once: same texture object, new size.
    ads.bannerHeight = 150.0f * static_cast<float>(Engine::Screen::height()) / 2520.0f;
    const int height = grid->grid_height();
    mgr->uiMgr->uiGameplay->ResizeRangeGameplay(ads.bannerHeight);
    Step();
    EXPECT_LT(grid->grid_height(), height);
    EXPECT_EQ(grid->mainTexture2D, texture);
    EXPECT_EQ(texture->height(), grid->grid_height());
    EXPECT_EQ(grid->textureBuilds(), builds);
}

TEST_F(SandboxScreenTest, BannerOffsetGivesThePlayAreaBottom)
{
    // With the second argument at 0 and a height of 2520, the result is the banner height plus 33:
    // 150 gives 183, and no banner still leaves 33.
    EXPECT_FLOAT_EQ(UIGameplay::ControlsHeight(150, 0, 2520), 183.0f);
    EXPECT_FLOAT_EQ(UIGameplay::ControlsHeight(0, 0, 2520), 33.0f);
    UIGameplay* ui = EnterSandbox();
    ASSERT_NE(ui, nullptr);
    // Set after entering, so that the resize below works with the same 2520 as the direct calls
    // above and must arrive at the same 183.
    Engine::Screen::SetSize(1080, 2520);
    ui->ResizeRangeGameplay(150);
    auto* boundary = mgr->uIBoundary->GetComponent<Engine::RectTransform>();
    EXPECT_FLOAT_EQ(boundary->offsetMin().y, 542.0f);
    auto* first = ui->transform()->GetChild(0)->gameObject()->GetComponent<Engine::RectTransform>();
    auto* second = ui->transform()->GetChild(1)->gameObject()->GetComponent<Engine::RectTransform>();
    // The first child's height and the second child's y are both 183, so the two follow one
    // ControlsHeight result and move together when the banner changes.
    EXPECT_FLOAT_EQ(first->sizeDelta().y, 183.0f);
    EXPECT_FLOAT_EQ(second->anchoredPosition().y, 183.0f);
}

TEST_F(SandboxScreenTest, ButtonsShowColourNameAndMarkTheSelection)
{
    UIGameplay* ui = EnterSandbox();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->dictButtonElement.size(), 51u);
    for (const auto& entry : UIGameplay::ButtonTable()) {
        // A kind in the button table without a drawing routine would give a button that selects
        // something which cannot be drawn.
        EXPECT_NE(GridToolTable::ToolFor(entry.kind, false).routine, GridToolRoutine::None) << entry.childName;
        // The expected badge is worked out from the lock list: a kind listed once must show it,
        // and a kind not listed must not. A kind listed twice counts 2, so the expectation is then
        // no badge and a shown one fails here.
        EXPECT_EQ(ui->IsBadgeShown(entry.kind), std::count(savedLocks_.begin(), savedLocks_.end(), entry.kind) == 1);
    }
    ui->dictButtonElement.at(ET::sand)->onClick();
    EXPECT_TRUE(ui->IsMarked(ET::sand));
    EXPECT_EQ(GridMgr::instance->elementSelected, ET::sand);
    EXPECT_TRUE(ui->go_toast->activeSelf());
    EXPECT_FALSE(ui->txt_toast->text().empty());
    // The toast is hidden by its animation, so a missing animator or controller would leave it up
    // for good. Asserting both first tells that case apart from a wrong clip.
    ASSERT_NE(ui->animator_toast, nullptr);
    ASSERT_NE(ui->animator_toast->controller(), nullptr);
    // The toast's animation ends by hiding it.
    for (int i = 0; i < 200; ++i) {
        Step();
    }
    EXPECT_FALSE(ui->go_toast->activeSelf());
    // Element and eraser share one selection mark: choosing the eraser must take the mark off
    // sand, and the toast text is replaced as well.
    ui->bt_eraser->onClick();
    EXPECT_FALSE(ui->IsMarked(ET::sand));
    EXPECT_TRUE(ui->IsEraserMarked());
    EXPECT_EQ(ui->txt_toast->text(), "Eraser");
}

TEST_F(SandboxScreenTest, LockedKindNeedsARewardAndStaysUnlockedAfterIt)
{
    UIGameplay* ui = EnterSandbox();
    ASSERT_NE(ui, nullptr);
    // Water is chosen first as a known selection, so that a refused click on lava can be seen to
    // change neither the grid nor the mark.
    ui->dictButtonElement.at(ET::water)->onClick();
    ads.ready[std::string(AdsPlacement::RewardVideoAll)] = false;
    ui->dictButtonElement.at(ET::lava)->onClick();
    EXPECT_EQ(PopupTextShown(), "Video Not Available!");
    EXPECT_EQ(GridMgr::instance->elementSelected, ET::water);
    EXPECT_TRUE(ui->IsMarked(ET::water));
    EXPECT_TRUE(ui->IsBadgeShown(ET::lava));

    // The ad closes without its reward: still locked.
    ads.ready[std::string(AdsPlacement::RewardVideoAll)] = true;
    ads.canShow[std::string(AdsPlacement::RewardVideoAll)] = false;
    ui->dictButtonElement.at(ET::lava)->onClick();
    EXPECT_EQ(GridMgr::instance->elementSelected, ET::water);

    ads.canShow[std::string(AdsPlacement::RewardVideoAll)] = true;
    ui->dictButtonElement.at(ET::lava)->onClick();
    EXPECT_EQ(GridMgr::instance->elementSelected, ET::lava);
    EXPECT_FALSE(ui->IsBadgeShown(ET::lava));

    // No video can be had now, so lava can be selected only if the earlier reward unlocked it for
    // good. Going through water first makes the last check see a new selection, not the old one.
    ads.ready[std::string(AdsPlacement::RewardVideoAll)] = false;
    ui->dictButtonElement.at(ET::water)->onClick();
    ui->dictButtonElement.at(ET::lava)->onClick();
    EXPECT_EQ(GridMgr::instance->elementSelected, ET::lava);
}

TEST_F(SandboxScreenTest, PumpShowsIconsOnExactlyThePumpKinds)
{
    UIGameplay* ui = EnterSandbox();
    ASSERT_NE(ui, nullptr);
    ui->dictButtonElement.at(ET::water)->onClick();
    ui->bt_pump->onClick();
    // One press has to reach both flags, the shared one in generalVariables and the grid's own,
    // since the two are stored apart. obj_pump_off is the object that is active while the pump is
    // on.
    EXPECT_TRUE(mgr->generalVariables->isPumpOn);
    EXPECT_TRUE(GridMgr::instance->_isPumpOn);
    EXPECT_TRUE(ui->obj_pump_off->activeSelf());
    EXPECT_EQ(ui->txt_toast->text(), "Pump On");
    int shown = 0;
    for (const auto& [kind, button] : ui->dictButtonElement) {
        const bool icon = ui->IsPumpIconShown(kind);
        EXPECT_EQ(icon, GridToolTable::IsPumpSource(kind)) << ElementTypeName(kind);
        shown += icon ? 1 : 0;
    }
    // The loop compares the icons with IsPumpSource, which would also pass if both said no for
    // each kind. The fixed count of 14 rules that out.
    EXPECT_EQ(shown, 14);
    // Water is drawn as its pump: one solid square under a still finger.
    GridMgr* grid = GridMgr::instance;
    // A press needs both flags set. One Step draws with them, and they are cleared afterwards so
    // that later frames do not draw again.
    grid->isMouseDown = grid->isMouseEnter = true;
    // A cell is 0.02 units wide, so 0.4 from the root is 0.4 / 0.02 = 20, which is the cell (20,
    // 20) read below.
    grid->fakeMousePos = grid->rootPos + glm::vec2(0.4f, 0.4f);
    Step();
    grid->isMouseDown = grid->isMouseEnter = false;
    EXPECT_EQ(grid->Board().ReadTile(20, 20).elementType, ET::pumpWater);

    ui->bt_pump->onClick();
    EXPECT_EQ(ui->txt_toast->text(), "Pump Off");
    for (const auto& [kind, button] : ui->dictButtonElement) {
        EXPECT_FALSE(ui->IsPumpIconShown(kind));
    }
    EXPECT_FALSE(grid->_isPumpOn);
}

TEST_F(SandboxScreenTest, PumpStaysOnThroughTheEraserAndBrushSizeFollowsTheSettings)
{
    UIGameplay* ui = EnterSandbox();
    ASSERT_NE(ui, nullptr);
    GridMgr* grid = GridMgr::instance;
    // The order matters: pump on, then eraser, then water again. If the eraser switched the pump
    // off, the last click would give plain water and the count below would be 0.
    ui->dictButtonElement.at(ET::water)->onClick();
    ui->bt_pump->onClick();
    ui->bt_eraser->onClick();
    ui->dictButtonElement.at(ET::water)->onClick();
    // The size is sent by the event and not written to the grid, so this also checks that the grid
    // listens to it.
    mgr->gameEvents->onBrushSizeChange.Invoke(1);
    EXPECT_EQ(grid->brushSize, 1);
    grid->isMouseDown = grid->isMouseEnter = true;
    grid->fakeMousePos = grid->rootPos + glm::vec2(0.4f, 0.4f);
    Step();
    grid->isMouseDown = grid->isMouseEnter = false;
    int pumps = 0;
    for (const BaseElement& cell : grid->Board().ReadTiles()) {
        pumps += cell.elementType == ET::pumpWater ? 1 : 0;
    }
    // Brush size 1 reaches one cell to each side of the centre, so the square is 3 by 3, which is
    // 9 cells. The whole board is counted, so pump cells outside the square would show up too.
    EXPECT_EQ(pumps, 9);
    // The pump changes what is written to the board, not what is selected: the cells are pumpWater
    // while the selection remains water.
    EXPECT_EQ(grid->elementSelected, ET::water);
}

TEST_F(SandboxScreenTest, StripDragMovesThePanelWithinItsRange)
{
    UIGameplay* ui = EnterSandbox();
    ASSERT_NE(ui, nullptr);
    Step();
    const float shown = ui->showTool_anchorPosX;
    EXPECT_FLOAT_EQ(ui->hideTool_anchorPosX, shown - 500);
    EXPECT_LT(ui->minXScrollView, 0.0f);
    // Moves the strip as a scroll would, keeping its y. The screen learns of it only through the
    // drag calls that follow.
    auto setStripX = [&](float x) {
        ui->rectContentElement->SetAnchoredPosition({x, ui->rectContentElement->anchoredPosition().y});
    };
    setStripX(0);
    // The drag starts with the strip at 0, so the panel should move by the strip's x, held between
    // shown - 500 and shown: -300 gives shown - 300, -900 stops at shown - 500, and 400 stops at
    // shown.
    ui->BeginDragScrollview();
    setStripX(-300);
    ui->DragScrollview();
    EXPECT_FLOAT_EQ(ui->rectTool->anchoredPosition().x, shown - 300);
    setStripX(-900);
    ui->DragScrollview();
    EXPECT_FLOAT_EQ(ui->rectTool->anchoredPosition().x, shown - 500);
    setStripX(400);
    ui->DragScrollview();
    EXPECT_FLOAT_EQ(ui->rectTool->anchoredPosition().x, shown);
    EXPECT_FLOAT_EQ(ui->rectTool->anchoredPosition().y, ui->def_posY_Tool);
}

TEST_F(SandboxScreenTest, HidingTheToolsGivesTheStripTheirRoomEvenWhilePaused)
{
    UIGameplay* ui = EnterSandbox();
    ASSERT_NE(ui, nullptr);
    Step();
    const float stripWidth = ui->rectScrollView->rect().width;
    const float containerWidth = ui->parentElement->rect().width;
    const float minX = ui->minXScrollView;
    // With the time scale at 0 a slide driven by game time would never move, so arriving at the
    // end position shows that it runs on unscaled time.
    Engine::Time::SetTimeScale(0);
    ui->bt_hide->onClick();
    for (int i = 0; i < 30; ++i) {
        Step();
    }
    EXPECT_FLOAT_EQ(ui->rectTool->anchoredPosition().x, ui->hideTool_anchorPosX);
    // The tools slide away by 500, and the strip and its container grow by the same 500. The
    // scroll limit rises by it too, because a wider view leaves less to scroll: -800 would become
    // -300.
    EXPECT_FLOAT_EQ(ui->rectScrollView->rect().width, stripWidth + 500);
    EXPECT_FLOAT_EQ(ui->parentElement->rect().width, containerWidth + 500);
    EXPECT_FLOAT_EQ(ui->minXScrollView, minX + 500);
    EXPECT_TRUE(ui->bt_show->gameObject()->activeSelf());
    EXPECT_FALSE(ui->bt_hide->gameObject()->activeSelf());
    // Showing the tools must give back the exact starting values. An error in either direction
    // would add up with each hide and show.
    ui->bt_show->onClick();
    for (int i = 0; i < 30; ++i) {
        Step();
    }
    EXPECT_FLOAT_EQ(ui->rectTool->anchoredPosition().x, ui->showTool_anchorPosX);
    EXPECT_FLOAT_EQ(ui->rectScrollView->rect().width, stripWidth);
    EXPECT_FLOAT_EQ(ui->parentElement->rect().width, containerWidth);
    EXPECT_FLOAT_EQ(ui->minXScrollView, minX);
    // The time scale is global, so the value set above would outlast this test's screen.
    Engine::Time::SetTimeScale(1);
}

TEST_F(SandboxScreenTest, RewardArrivingAfterTheScreenIsGoneStillUnlocks)
{
    UIGameplay* ui = EnterSandbox();
    ASSERT_NE(ui, nullptr);
    ads.ready[std::string(AdsPlacement::RewardVideoAll)] = true;
    // Holds the reward back after the ad, which leaves room to destroy the screen between the
    // request and its answer.
    ads.holdRewards = true;
    ui->dictButtonElement.at(ET::lava)->onClick();
    ASSERT_EQ(ads.heldRewards.size(), 1u);
    Engine::Object::Destroy(ui->gameObject());
    // Lets the destruction go through, so the reward below arrives with no screen left. Its
    // handler must not depend on the screen still being there.
    Step();
    EXPECT_EQ(mgr->uiMgr->uiGameplay, nullptr) << "the shell lets go of the screen with it";
    ads.DeliverHeldRewards();
    // The lock list is read directly, as there is no button left to ask about a badge.
    const auto& locked = GameConfig::elementSandboxLock();
    EXPECT_EQ(std::find(locked.begin(), locked.end(), ET::lava), locked.end());
}

TEST_F(SandboxScreenTest, PauseHoldsThePassButTheTextureFollowsTheBoard)
{
    EnterSandbox();
    GridMgr* grid = GridMgr::instance;
    // Sand placed high above the floor falls as soon as the board's pass runs, so finding it in
    // the same cell two frames later shows that the pass is held.
    grid->Board().ChangeTileElement(5, 30, ET::sand);
    mgr->gameEvents->onPauseGame.Invoke();
    Step();
    Step();
    EXPECT_EQ(grid->Board().ReadTile(5, 30).elementType, ET::sand);
    // Changes the board while it is paused. The texel must match the cleared cell one frame later,
    // so the upload to the texture cannot be part of the paused work.
    grid->ClearMatrix();
    Step();
    const Color32 c = grid->Board().ReadTile(5, 30).color;
    EXPECT_EQ(grid->mainTexture2D->GetPixel(5, 30), Engine::Color32(c.r, c.g, c.b, c.a));
    mgr->gameEvents->onResumeGame.Invoke();
    grid->Board().ChangeTileElement(5, 30, ET::sand);
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    EXPECT_NE(grid->Board().ReadTile(5, 30).elementType, ET::sand);
}

TEST_F(SandboxScreenTest, BombSpriteFollowsItsCellAndReturnsWhenErased)
{
    EnterSandbox();
    GridMgr* grid = GridMgr::instance;
    grid->SelectElement(ET::bomb);
    grid->isMouseDown = grid->isMouseEnter = true;
    // At 0.02 units per cell this aims at column 0.5 / 0.02 = 25 and row 1.0 / 0.02 = 50.
    grid->fakeMousePos = grid->rootPos + glm::vec2(0.5f, 1.0f);
    Step();
    grid->isMouseDown = grid->isMouseEnter = false;
    // Placed under the finger; the frame's pass may already have moved it down a cell.
    int bombY = -1;
    // Looks from row 45 up to row 50 and keeps the highest one with a bomb. Without a bomb bombY
    // stays -1 and the assert after the loop stops the test.
    for (int y = 45; y <= 50; ++y) {
        bombY = grid->Board().ReadTile(25, y).elementType == ET::bomb ? y : bombY;
    }
    ASSERT_GE(bombY, 45);
    // The cell's para1 is the index of its sprite in listBombObjects, and the first bomb gets slot
    // 0.
    EXPECT_EQ(grid->Board().ReadTile(25, bombY).para1, 0);
    Engine::GameObject* sprite = grid->listBombObjects[0].Get();
    ASSERT_NE(sprite, nullptr);
    EXPECT_NEAR(sprite->transform()->position().x, grid->fakeMousePos.x, 1e-4);
    for (int i = 0; i < 20; ++i) {
        Step();
    }
    // After 20 more frames the sprite must be lower by more than 0.01, half a cell, so it follows
    // the falling cell instead of staying where it was placed.
    EXPECT_LT(sprite->transform()->position().y, grid->fakeMousePos.y - 0.01f);

    grid->Eraser();
    grid->isMouseDown = grid->isMouseEnter = true;
    // The bomb has fallen since it was placed, so the eraser is aimed at where its sprite is now,
    // not at the old finger position.
    grid->fakeMousePos = {sprite->transform()->position().x, sprite->transform()->position().y};
    Step();
    grid->isMouseDown = grid->isMouseEnter = false;
    Step();
    // The sprite is switched off but not destroyed, which is why the pointer can still be read
    // here, while the slot itself no longer refers to it.
    EXPECT_FALSE(sprite->activeSelf());
    EXPECT_EQ(grid->listBombObjects[0].Get(), nullptr);
}

// A load hands the slots out anew: the sprite of each slot is the one of the kind its cell holds
// now, never the one a different cell had under that slot before.
TEST_F(SandboxScreenTest, LoadGivesEachSlotTheSpriteOfItsLoadedCell)
{
    EnterSandbox();
    GridMgr* grid = GridMgr::instance;
    auto place = [&](ET kind) {
        grid->SelectElement(kind);
        grid->isMouseDown = grid->isMouseEnter = true;
        grid->fakeMousePos = grid->rootPos + glm::vec2(0.5f, 1.0f);
        Step();
        grid->isMouseDown = grid->isMouseEnter = false;
        Step();
    };
    // Checks slot 0 by name: an instance's name begins with the name of its prefab, and rfind with
    // position 0 tests just that beginning.
    auto spriteIs = [&](ET kind) {
        Engine::GameObject* sprite = grid->listBombObjects[0].Get();
        return sprite && sprite->activeSelf() &&
               sprite->name().rfind(grid->dictPrefabElements[kind]->name(), 0) == 0;
    };
    place(ET::bomb);
    ASSERT_TRUE(spriteIs(ET::bomb));
    ASSERT_EQ(SaveSlotActions::Save(0, SaveSlotActions::Capture()).outcome, SlotOutcome::SaveDone);

    // Clearing frees slot 0 and the meteor then takes it. The slot number in the save is now in
    // use by another kind, which is the case the load has to sort out.
    grid->ClearMatrix();
    Step();
    place(ET::meteor);
    ASSERT_TRUE(spriteIs(ET::meteor));

    ASSERT_EQ(SaveSlotActions::Load(0).outcome, SlotOutcome::Loaded);
    EXPECT_TRUE(spriteIs(ET::bomb));
    // Counts active sprites over all slots; an empty slot adds 0. A result of 2 would mean the
    // meteor's sprite was left on screen after the load.
    int sprites = 0;
    for (const auto& ref : grid->listBombObjects) {
        sprites += ref.Get() && ref.Get()->activeSelf();
    }
    EXPECT_EQ(sprites, 1);
}

TEST_F(SandboxScreenTest, HomeDemoDrawsWithTheFakeFingerAndStopsClean)
{
    EnterSandbox();
    GridMgr* grid = GridMgr::instance;
    grid->StartAutoPlayHome();
    EXPECT_TRUE(mgr->generalVariables->isLockGameplay);
    // 240 frames are 4 seconds, enough for the demo to set its own brush sizes and put something
    // on the board.
    for (int i = 0; i < 240; ++i) {
        Step();
    }
    EXPECT_EQ(grid->brushSize, 5);
    EXPECT_EQ(grid->eraserSize, 10);
    int drawn = 0;
    for (const BaseElement& cell : grid->Board().ReadTiles()) {
        drawn += cell.elementType != ET::air ? 1 : 0;
    }
    EXPECT_GT(drawn, 0);

    grid->StopAutoPlayHome();
    EXPECT_FALSE(mgr->generalVariables->isLockGameplay);
    EXPECT_FALSE(grid->_isPumpOn);
    EXPECT_FALSE(grid->isMouseDown || grid->isMouseEnter);
    // Stopping empties the board in the same call, so no Step comes before this check. The assert
    // ends at the first cell that is not air instead of reporting thousands.
    for (const BaseElement& cell : grid->Board().ReadTiles()) {
        ASSERT_EQ(cell.elementType, ET::air);
    }
    // The demo's routine is gone: nothing is drawn any more.
    for (int i = 0; i < 60; ++i) {
        Step();
    }
    int after = 0;
    for (const BaseElement& cell : grid->Board().ReadTiles()) {
        after += cell.elementType != ET::air ? 1 : 0;
    }
    EXPECT_EQ(after, 0);
}

} // namespace
