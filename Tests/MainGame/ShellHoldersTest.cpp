/*
 * Checks the sprite holder, the tutorial manager and the XML manager directly, without loading a
 * scene. The tutorial test steers its manager through stored preferences, while the XML test sends
 * a small record of its own to text and back.
 */
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Resources/Resources.h"
#include "MainGame/Scripts/Manager/PrefsMgr.h"
#include "MainGame/Scripts/Manager/SpriteMgr.h"
#include "MainGame/Scripts/Manager/TutorialMgr.h"
#include "MainGame/Scripts/Manager/XMLMgr.h"
#include "Tests/MainGame/WorldFixture.h"

namespace {

class ShellHoldersTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::RegisterPresentation();
    }
};

TEST_F(ShellHoldersTest, SpriteHolderComesFromItsTemplateWithEveryList) {
    SpriteMgr* sprites = SpriteMgr::CreateFromTemplate();
    ASSERT_NE(sprites, nullptr);
    EXPECT_TRUE(sprites->sprite_pump_active);
    EXPECT_TRUE(sprites->sprite_pump_deactive);
    EXPECT_TRUE(sprites->sprite_newSlot);
    EXPECT_EQ(sprites->spriteWeapons.size(), 18u) << "one per planet weapon button";
    EXPECT_EQ(sprites->spritePlanets.size(), 6u);
    for (const auto* list : {&sprites->spriteWeapons, &sprites->spritePlanets, &sprites->spriteFlowers,
                             &sprites->spriteBodyFlowers, &sprites->spriteThunders}) {
        // An empty list would let the inner loop pass without checking a sprite.
        ASSERT_FALSE(list->empty());
        for (const auto& s : *list) EXPECT_TRUE(s.sprite);
    }
    // The copy made by Instantiate keeps the lists.
    auto* copy = Engine::Object::Instantiate(sprites->gameObject())->GetComponent<SpriteMgr>();
    EXPECT_EQ(copy->spriteThunders[0].sprite, sprites->spriteThunders[0].sprite);
}

TEST_F(ShellHoldersTest, TutorialRunsOnlyOnAFirstPlayNotYetDoneAndItsHandStartsHidden) {
    // Each check builds a new manager, so the answer can't come from state kept by an earlier one.
    // The steps are first play and not done, first play but done, then neither.
    EXPECT_TRUE(TutorialMgr(nullptr).IsRunningTutClassic());
    PrefsMgr::SetIsTutorialDone(true);
    EXPECT_FALSE(TutorialMgr(nullptr).IsRunningTutClassic());
    PrefsMgr::SetIsFirstPlay(false);
    EXPECT_FALSE(TutorialMgr(nullptr).IsRunningTutClassic());

    TutorialMgr tut(nullptr);
    tut.NextStep();
    ASSERT_TRUE(tut.tutGobj);
    Engine::GameObject* hand = tut.handTutGobj.Get();
    ASSERT_NE(hand, nullptr);
    // Guards the loop below from passing on nothing and makes children()[0] valid.
    ASSERT_GT(hand->transform()->childCount(), 0);
    for (auto* child : hand->transform()->children()) EXPECT_FALSE(child->gameObject()->activeSelf());
    // Shown by the test itself, so that the last check can't pass merely because the child started
    // hidden.
    hand->transform()->children()[0]->gameObject()->SetActive(true);
    tut.NextStep();
    EXPECT_EQ(tut.handTutGobj.Get(), hand) << "made once";
    tut.DisableHand();
    EXPECT_FALSE(hand->transform()->children()[0]->gameObject()->activeSelf());
}

// RecordFields pairs a name with a pointer to each member, so a new member needs an entry there
// too. The struct must stay an aggregate, because the test fills it with braces in declaration
// order: name, slot, cells.
struct SaveRecord {
    std::string name;
    int slot = 0;
    std::vector<int> cells;
    static constexpr auto RecordFields() {
        return std::tuple{RecordField("name", &SaveRecord::name), RecordField("slot", &SaveRecord::slot),
                          RecordField("cells", &SaveRecord::cells)};
    }
};

TEST_F(ShellHoldersTest, XmlRoundTripsARecordAndRefusesMalformedText) {
    XMLMgr xml(nullptr);
    // The name holds <, > and &, which have to be escaped: written raw, "<1>" would be read as
    // markup and the text would not come back whole.
    const SaveRecord in{"board <1> & more", 3, {4, 5, 6}};
    const SaveRecord out = xml.DeserializeXML<SaveRecord>(xml.SerializeXML(in));
    EXPECT_EQ(out.name, in.name);
    EXPECT_EQ(out.slot, 3);
    EXPECT_EQ(out.cells, in.cells);
    // Malformed because Data is closed while name is still open.
    EXPECT_THROW(xml.DeserializeXML<SaveRecord>("<Data><name>x</Data>"), std::runtime_error);
}

} // namespace
