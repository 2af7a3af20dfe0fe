/*
 * Clicks through the city screen's handlers and compares what is shown (marks, lock badges,
 * toasts, loading panel, cooldown overlay) with the state the clicks change in the game variables
 * and the city manager. Weapon rows are looked up through the data table, so the tests do not
 * depend on their order. Unlocking writes into the shared data tables, which is why the fixture
 * copies them before entering the city and puts them back before the shell goes down. Ads are a
 * fake whose readiness a test sets and whose recorded calls it can search.
 */
#include <gtest/gtest.h>

#include <set>

#include "Engine/Core/Time.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "MainGame/Scripts/Config/AdsPlacement.h"
#include "MainGame/Scripts/Manager/GameDataMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/PopupText.h"
#include "MainGame/Scripts/UI/UIGameplayCitySmash.h"
#include "Tests/MainGame/CitySmash/CityFixture.h"

namespace {

class CityScreenTest : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        data = GameMgr::instance->gameDataMgr.get();
        // Full copies, taken before Enter so that they hold the tables as they were before the
        // screen was in use.
        savedWeapons_ = data->dataWeaponsCityDestroy;
        savedCities_ = data->dataCitys;
        Enter();
        // Taken after Enter and checked here, because the tests use it without a null check of
        // their own.
        ui = GameMgr::instance->uiMgr->uiGameplayCitySmash;
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override {
        // The unlocks last for the run: give the next test the table as it was.
        data->dataWeaponsCityDestroy = savedWeapons_;
        // Must come before the base TearDown, since `data` points into GameMgr.
        data->dataCitys = savedCities_;
        CityFixture::TearDown();
    }
    int WeaponRow(WeaponCitySmash w) const { return data->newIndexWeaponCityDestroy.at(w); }
    // The first city still locked behind an ad, or -1 when there is none; callers must check
    // before using it as an index.
    int LockedCity() const {
        for (size_t i = 0; i < data->dataCitys.size(); ++i)
            if (data->dataCitys[i].isUnlockByAds) return int(i);
        return -1;
    }
    // A missing object counts as not shown. Only the object's own switch is read, so a mark inside
    // a closed panel still counts as shown.
    bool Shown(Engine::GameObject* go) const { return go && go->activeSelf(); }
    int ActiveCities() const {
        int n = 0;
        for (size_t i = 0; i < data->dataCitys.size(); ++i) n += Shown(ui->CityPart(int(i), "active"));
        return n;
    }
    // The short text showing, and the canvas it is on.
    std::pair<std::string, std::string> Toast() {
        // Finds the toast through the pool that spawned it. One that is hidden, by itself or by a
        // parent, gives a pair of empty strings.
        Engine::GameObject* go = SimplePool::GetLastActiveobj(popups().popupTextPrefab);
        auto* popup = go && go->activeInHierarchy() ? go->GetComponent<PopupText>() : nullptr;
        if (!popup || !popup->txt_content) return {};
        // The loop climbs to the nearest ancestor whose name begins with "Canvas", as rfind from
        // position 0 can match only at the start. If it runs past the root, the canvas name stays
        // empty.
        Engine::Transform* t = go->transform();
        while (t && t->name().rfind("Canvas", 0) != 0) t = t->parent();
        return {popup->txt_content->text(), t ? t->name() : std::string()};
    }
    // Sets the answer the fake gives when asked whether a reward video is ready.
    void RewardReady(bool on) { ads.ready[std::string(AdsPlacement::RewardVideoAll)] = on; }

    GameDataMgr* data = nullptr;
    UIGameplayCitySmash* ui = nullptr;
    std::vector<GameDataMgr::DataWeaponCity> savedWeapons_;
    std::vector<GameDataMgr::DataCity> savedCities_;
};

TEST_F(CityScreenTest, TheBarHoldsEveryWeaponAndThePickerEveryCityWithTheLoadedOneMarked) {
    std::set<const Engine::Sprite*> icons;
    for (size_t i = 0; i < data->dataWeaponsCityDestroy.size(); ++i) {
        const auto& row = data->dataWeaponsCityDestroy[i];
        ASSERT_NE(ui->WeaponPart(int(i), "txt_name"), nullptr);
        EXPECT_EQ(ui->WeaponPart(int(i), "txt_name")->GetComponent<Engine::Text>()->text(), row.name);
        EXPECT_EQ(Shown(ui->WeaponPart(int(i), "go_ads")), row.isUnlockByAds);
        // Each weapon shows a picture of its own.
        EXPECT_NE(row.spriteUI, nullptr) << row.spriteUIPath;
        // The set keeps each sprite pointer once, so two weapons sharing a picture leave it
        // smaller than the table and fail the size check after the loop.
        icons.insert(row.spriteUI.get());
        ASSERT_NE(ui->WeaponPart(int(i), "img_weapon"), nullptr);
        EXPECT_EQ(ui->WeaponPart(int(i), "img_weapon")->GetComponent<Engine::Image>()->sprite, row.spriteUI);
    }
    EXPECT_EQ(icons.size(), data->dataWeaponsCityDestroy.size());
    // Asking for the last city's part shows that the picker reaches the end of the table.
    EXPECT_EQ(ui->CityPart(int(data->dataCitys.size()) - 1, "img_planet") != nullptr, true);
    EXPECT_EQ(ActiveCities(), 1);
    EXPECT_TRUE(Shown(ui->CityPart(0, "active")));
    EXPECT_EQ(vars().currentCity, 0);
    EXPECT_EQ(vars().weaponCitySmashSelected, WeaponCitySmash::None);
}

TEST_F(CityScreenTest, PickingAWeaponSelectsItAndTappingItAgainKeepsIt) {
    const int rocket = WeaponRow(WeaponCitySmash::Rocket), bomber = WeaponRow(WeaponCitySmash::Bomber);
    ui->OnClickWeapon(rocket);
    // The second tap tells a selection from a toggle, which would switch the weapon off here.
    ui->OnClickWeapon(rocket);
    EXPECT_EQ(vars().weaponCitySmashSelected, WeaponCitySmash::Rocket);
    EXPECT_TRUE(Shown(ui->WeaponPart(rocket, "active")));
    ui->OnClickWeapon(bomber);
    EXPECT_EQ(vars().weaponCitySmashSelected, WeaponCitySmash::Bomber);
    EXPECT_FALSE(Shown(ui->WeaponPart(rocket, "active")));
    EXPECT_EQ(ui->WeaponPart(bomber, "txt_name")->GetComponent<Engine::Text>()->color(), ui->colorActive);
    EXPECT_EQ(ui->WeaponPart(rocket, "txt_name")->GetComponent<Engine::Text>()->color(), ui->colorDefault);
}

TEST_F(CityScreenTest, LockedRowsNeedAPaidRewardAndSayWhenThereIsNone) {
    const int thunder = WeaponRow(WeaponCitySmash::Thunder);
    // The test means something only while this weapon is locked, so it stops here if the table
    // changes.
    ASSERT_TRUE(data->dataWeaponsCityDestroy[size_t(thunder)].isUnlockByAds);
    // With Rocket selected first, the refused tap can be seen to leave the selection alone;
    // starting from None would not tell that from clearing it.
    ui->OnClickWeapon(WeaponRow(WeaponCitySmash::Rocket));
    RewardReady(false);
    ui->OnClickWeapon(thunder);
    EXPECT_EQ(Toast(), (std::pair<std::string, std::string>{"Video Not Available!", "CanvasPopupGeneral"}));
    EXPECT_EQ(vars().weaponCitySmashSelected, WeaponCitySmash::Rocket);
    const int city = LockedCity();
    ASSERT_GE(city, 0);
    // Both refusals use the same words, so the canvas name is what tells the second toast from the
    // first.
    Run(2);
    ui->OnClickCity(city, true);
    EXPECT_EQ(Toast(), (std::pair<std::string, std::string>{"Video Not Available!", "CanvasPopupGameplay"}));
    EXPECT_EQ(vars().currentCity, 0);
    EXPECT_EQ(mgr->currentIndexMap, 0);

    RewardReady(true);
    ui->OnClickWeapon(thunder);
    EXPECT_EQ(vars().weaponCitySmashSelected, WeaponCitySmash::Thunder);
    // The reward clears the lock in the data table itself, which is the change TearDown undoes.
    EXPECT_FALSE(data->dataWeaponsCityDestroy[size_t(thunder)].isUnlockByAds);
    EXPECT_FALSE(Shown(ui->WeaponPart(thunder, "go_ads")));
    ui->OnClickCity(city, true);
    EXPECT_EQ(mgr->currentIndexMap, city);
    EXPECT_EQ(vars().currentCity, city);
    EXPECT_EQ(ActiveCities(), 1);
    EXPECT_TRUE(Shown(ui->CityPart(city, "active")));
    // Thunder was selected just before, so this shows that loading a city drops the selection.
    EXPECT_EQ(vars().weaponCitySmashSelected, WeaponCitySmash::None);
}

TEST_F(CityScreenTest, ACityChangeLoadsItAfterwardsAnInterstitialAndNoWeaponStaysSelected) {
    ui->OnClickWeapon(WeaponRow(WeaponCitySmash::Rocket));
    ui->OnClickCity(0, true);  // the marked city: the picker closes, nothing loads
    EXPECT_EQ(vars().weaponCitySmashSelected, WeaponCitySmash::Rocket);
    ui->OnClickCity(2, true);
    EXPECT_EQ(mgr->currentIndexMap, 2);
    EXPECT_EQ(vars().weaponCitySmashSelected, WeaponCitySmash::None);
    EXPECT_TRUE(Shown(ui->go_loading));
    // The map index has changed within the click, but the ad has not been asked for yet; it
    // follows within the next 0.6 s.
    EXPECT_FALSE(ads.Called("show:" + std::string(AdsPlacement::FullscreenInGame)));
    Run(0.6);
    EXPECT_TRUE(ads.Called("show:" + std::string(AdsPlacement::FullscreenInGame)));
    Run(1);
    EXPECT_FALSE(Shown(ui->go_loading));
}

TEST_F(CityScreenTest, TheCooldownOverlayEmptiesLinearlyAndAResetEmptiesItAtOnce) {
    const int quake = WeaponRow(WeaponCitySmash::EarthQuake);
    Engine::Image* overlay = ui->Overlay(quake);
    ASSERT_NE(overlay, nullptr);
    ui->StartCountdownOverlayWeapon(WeaponCitySmash::EarthQuake);
    EXPECT_EQ(overlay->fillAmount(), 1);
    // Steps of 1/64 s are exact in binary, so 256 of them make 4 s without drift. Half the overlay
    // being left then means a cooldown of 8 s, and the tolerance of 0.01 is 0.08 s of it.
    Run(4, 1.0 / 64);
    EXPECT_NEAR(overlay->fillAmount(), 0.5f, 0.01f);
    // Gives the reset a selection to clear, so that None below is a result and not the starting
    // state.
    ui->OnClickWeapon(WeaponRow(WeaponCitySmash::Rocket));
    ui->OnClickReset();
    EXPECT_EQ(overlay->fillAmount(), 0);
    EXPECT_EQ(vars().weaponCitySmashSelected, WeaponCitySmash::None);
    // A countdown still running would write its own fill again in this frame.
    Step();
    EXPECT_EQ(overlay->fillAmount(), 0);
}

} // namespace
