/*
 * Checks how JSON templates become object trees and how those trees are copied. TemplateReader
 * turns text into a template or an error message, and Object::Instantiate makes live copies whose
 * internal references point into the copy. Mover has a field of each kind under test and lists
 * them in VisitFields, which gives the reader the accepted names and types. The fixture registers
 * Mover by name before a text is parsed and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Resources/SceneAsset.h"
#include "Engine/Resources/TemplateReader.h"
#include "Engine/Resources/TextAsset.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"

using namespace Engine;

namespace {

enum class Kind { Water, Fire, Sand };
struct KindName {
    Kind value;
    std::string_view name;
};
// Gives the spelling of each value in a file. A name that is not in the table is reported as an
// error, as "Lava" is below.
constexpr KindName kKinds[] = {{Kind::Water, "Water"}, {Kind::Fire, "Fire"}, {Kind::Sand, "Sand"}};

// A plain struct with VisitFields can be an element of a list field. Errors inside it carry the
// index, as in 'waves[1].hieght'.
struct Wave {
    float height = 0;
    std::string label;
    void VisitFields(FieldVisitor& v) {
        v.Field("height", height);
        v.Field("label", label);
    }
};

class Mover : public Behaviour {
public:
    float speed = 1;
    int count = 0;
    bool loop = false;
    std::string title;
    glm::vec3 offset{0};
    glm::quat turn{1, 0, 0, 0};
    Color tint;
    Kind kind = Kind::Water;
    AnimationCurve curve;
    std::vector<int> steps;
    std::vector<Wave> waves;
    GameObject* target = nullptr;
    Transform* pivot = nullptr;
    Mover* partner = nullptr;
    std::shared_ptr<TextAsset> note;
    // Left out of VisitFields on purpose of the checks: it is not copied, so a new copy holds -1
    // until its own Awake runs.
    float speedAtAwake = -1;

    void Awake() override { speedAtAwake = speed; }
    void VisitFields(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("count", count);
        v.Field("loop", loop);
        v.Field("title", title);
        v.Field("offset", offset);
        v.Field("turn", turn);
        v.Field("tint", tint);
        v.Enum("kind", kind, kKinds);
        v.Field("curve", curve);
        v.Field("steps", steps);
        v.Field("waves", waves);
        v.Field("target", target);
        v.Field("pivot", pivot);
        v.Field("partner", partner);
        v.Resource("note", note);
        // Runs after the fields are visited, so it judges the value just read. Refuse makes the
        // reader fail with this message.
        if (speed < 0) v.Refuse("speed", "must not be negative");
    }
};

// Reference paths start at the object that holds the component. "Arm/Hand" goes down from Rig,
// "../.." climbs from Hand back to Rig, and "/" is the top of the template. The references run
// both ways, so they cannot be resolved while the tree is still being built from the top down.
constexpr const char* kTemplate = R"({
  "name": "Rig",
  "layer": 5,
  "tag": "Player",
  "components": [
    { "type": "Mover", "speed": 2.5, "count": 3, "loop": true, "title": "main", "offset": [1, 2, 3],
      "turn": [0, 90, 0], "tint": "#FF000080", "kind": "Fire", "curve": [[0, 0, 0, 1], [1, 1, 1, 0]],
      "steps": [4, 5, 6], "waves": [{"height": 0.5, "label": "low"}, {"height": 2}],
      "target": "Arm/Hand", "pivot": "Arm", "partner": "Arm/Hand" }
  ],
  "children": [
    { "name": "Arm", "position": [0, 1, 0], "rotation": [0, 0, 90],
      "children": [
        { "name": "Hand", "active": false, "scale": [2, 2, 2],
          "components": [ { "type": "Mover", "enabled": false, "speed": 7, "target": "../..", "partner": "/" } ] }
      ] }
  ]
})";

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        ComponentRegistry::Register<Mover>("Mover");
    }
    // Live Movers are destroyed before their type leaves the registry.
    void TearDown() override {
        Runtime::Get().Reset();
        ComponentRegistry::Unregister("Mover");
    }
};

TEST_F(TemplateTest, InstantiatesTwiceIntoIndependentTrees) {
    auto parsed = TemplateReader::Parse(kTemplate, "Rig.json");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    const GameObject* tmpl = parsed.root.get();
    ASSERT_TRUE(tmpl->isTemplate());
    EXPECT_EQ(tmpl->GetComponent<Mover>()->speedAtAwake, -1) << "templates never run";

    GameObject* a = Object::Instantiate(parsed.root);
    GameObject* b = Object::Instantiate(parsed.root, glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0));
    // Both copies must pass the same checks, which shows that making the first one did not alter
    // the template.
    for (GameObject* go : {a, b}) {
        auto* m = go->GetComponent<Mover>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->speedAtAwake, 2.5f) << "settings are in place before the creation step";
        EXPECT_EQ(m->count, 3);
        EXPECT_TRUE(m->loop);
        EXPECT_EQ(m->title, "main");
        EXPECT_EQ(m->offset, glm::vec3(1, 2, 3));
        // The angles are in degrees: a turn of 90 about y carries the z axis onto the x axis.
        EXPECT_NEAR((m->turn * glm::vec3(0, 0, 1)).x, 1.0f, 1e-5f);
        // The last two hex digits are the alpha: 0x80 is 128.
        EXPECT_NEAR(m->tint.a, 128 / 255.0f, 1e-6f);
        EXPECT_EQ(m->kind, Kind::Fire);
        EXPECT_NEAR(m->curve.Evaluate(0.5f), 0.5f, 1e-5f);
        EXPECT_EQ(m->steps, (std::vector<int>{4, 5, 6}));
        ASSERT_EQ(m->waves.size(), 2u);
        EXPECT_EQ(m->waves[0].label, "low");
        EXPECT_EQ(m->waves[1].height, 2.0f);
        EXPECT_EQ(go->layer(), 5);
        EXPECT_EQ(go->tag(), "Player");

        Transform* arm = go->transform()->Find("Arm");
        GameObject* hand = go->transform()->Find("Arm/Hand")->gameObject();
        EXPECT_EQ(m->target, hand) << "internal references point into the copy";
        EXPECT_EQ(m->pivot, arm);
        EXPECT_EQ(m->partner, hand->GetComponent<Mover>());
        auto* hm = hand->GetComponent<Mover>();
        EXPECT_FALSE(hand->activeSelf()) << "the copy keeps the source's active flags";
        EXPECT_FALSE(hm->enabled());
        // Hand is inactive, so its Awake has not run, although its fields are already filled in.
        EXPECT_EQ(hm->speedAtAwake, -1) << "an inactive child waits";
        EXPECT_EQ(hm->target, go);
        EXPECT_EQ(hm->partner, m);
        EXPECT_EQ(hand->transform()->localScale(), glm::vec3(2));
        // Turning 90 degrees about z carries the up axis from +y to -x.
        EXPECT_NEAR(arm->up().x, -1.0f, 1e-5f);
    }
    EXPECT_NE(a->GetComponent<Mover>()->target, b->GetComponent<Mover>()->target);
    EXPECT_EQ(b->transform()->position(), glm::vec3(10, 0, 0));
    // Changing the list of one copy must not reach the other, which still has three entries.
    a->GetComponent<Mover>()->steps.push_back(9);
    EXPECT_EQ(b->GetComponent<Mover>()->steps.size(), 3u);

    // A live object copies the same way, with its current settings.
    a->GetComponent<Mover>()->speed = 4;
    GameObject* c = Object::Instantiate(a);
    EXPECT_EQ(c->GetComponent<Mover>()->speed, 4);
    EXPECT_EQ(c->GetComponent<Mover>()->target, c->transform()->Find("Hand")->gameObject());
    EXPECT_EQ(c->GetComponent<Mover>()->steps.size(), 4u);

    // An inactive source gives an inactive copy, woken later.
    a->SetActive(false);
    GameObject* d = Object::Instantiate(a);
    EXPECT_FALSE(d->activeSelf());
    // The source has already run its Awake with 2.5, so -1 shows that only the visited settings
    // are copied and not this record.
    EXPECT_EQ(d->GetComponent<Mover>()->speedAtAwake, -1);
    d->SetActive(true);
    // Activation runs the delayed Awake, which sees the speed of 4 copied from the source.
    EXPECT_EQ(d->GetComponent<Mover>()->speedAtAwake, 4);
}

// Each row pairs a text with fragments that its error must contain, so the wording around them may
// change. An empty list marks a text that must parse: two Movers that refer to each other through
// "." and ".." are valid.
TEST_F(TemplateTest, BrokenTemplatesNameFileObjectAndField) {
    struct Case {
        const char* text;
        std::vector<const char*> mentions;
    };
    const Case cases[] = {
        {R"({"name": "R", "children": [)", {"Bad.json", "not valid JSON"}},
        {R"({"name": "R", "children": [{"name": "C", "components": [{"type": "Nope"}]}]})", {"Bad.json", "'R/C'", "unknown component 'Nope'"}},
        {R"({"name": "R", "components": [{"type": "Mover", "sped": 2}]})", {"'R'", "component 'Mover'", "field 'sped'"}},
        {R"({"name": "R", "components": [{"type": "Mover", "speed": "fast"}]})", {"field 'speed'", "expected a number"}},
        {R"({"name": "R", "components": [{"type": "Mover", "count": 1.5}]})", {"field 'count'", "whole number"}},
        {R"({"name": "R", "components": [{"type": "Mover", "kind": "Lava"}]})", {"field 'kind'", "'Lava'"}},
        {R"({"name": "R", "components": [{"type": "Mover", "kind": 1}]})", {"field 'kind'", "member name"}},
        {R"({"name": "R", "components": [{"type": "Mover", "waves": [{}, {"hieght": 1}]}]})", {"field 'waves[1].hieght'"}},
        {R"({"name": "R", "components": [{"type": "Mover", "target": "Missing"}]})", {"field 'target'", "no object at 'Missing'"}},
        {R"({"name": "R", "components": [{"type": "Mover", "partner": "."}], "children": [{"name": "C", "components": [{"type": "Mover", "partner": ".."}]}]})", {}},
        {R"({"name": "R", "colour": 1})", {"'R'", "field 'colour'"}},
        {R"({"name": "R", "components": [{"type": "Mover", "speed": -1}]})", {"'R'", "field 'speed'", "must not be negative"}},
    };
    for (const Case& c : cases) {
        auto r = TemplateReader::Parse(c.text, "Bad.json");
        if (c.mentions.empty()) {
            EXPECT_TRUE(r.error.empty()) << r.error;
            continue;
        }
        // An error leaves no partly built tree behind.
        EXPECT_EQ(r.root, nullptr) << c.text;
        for (const char* m : c.mentions) EXPECT_NE(r.error.find(m), std::string::npos) << r.error << " lacks " << m;
    }
}

// The negative speed is set in code, past the reader. Copying still succeeds and keeps -2, so the
// check in VisitFields does not block Instantiate.
TEST_F(TemplateTest, ARefusedSettingStopsOnlyTheReaderNotACopy) {
    auto live = GameObject::CreateTemplate("Live");
    live->AddComponent<Mover>()->speed = -2;
    GameObject* copy = Object::Instantiate(live.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Mover>()->speed, -2);
}

TEST_F(TemplateTest, NestingPastTheLimitIsRefusedBeforeTheTreeIsBuilt) {
    std::string text = R"({"name": "R")";
    // Each child adds two JSON levels, its array and its object, so the text is 1 + 2 * 100 = 201
    // levels deep. The limit of 128 counts these levels: the 101 objects alone would stay below
    // it.
    for (int i = 0; i < 100; ++i) text += R"(, "children": [{"name": "C")";
    // Closes the children from the inside out; the last brace below closes the root.
    for (int i = 0; i < 100; ++i) text += "}]";
    text += "}";
    auto r = TemplateReader::Parse(text, "Deep.json");
    EXPECT_EQ(r.root, nullptr);
    EXPECT_NE(r.error.find("Deep.json: nested deeper than 128 levels"), std::string::npos) << r.error;
    // The same text wrapped in a scene shows that ParseScene applies the limit too.
    auto scene = TemplateReader::ParseScene("{\"objects\": [" + text + "]}", "Deep.json");
    EXPECT_EQ(scene.scene, nullptr);
    EXPECT_NE(scene.error.find("nested deeper"), std::string::npos) << scene.error;
}

TEST_F(TemplateTest, ScenesHoldSeveralRoots) {
    auto r = TemplateReader::ParseScene(R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"name": "C"}]}]})",
                                        "Level.json");
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_EQ(r.scene->roots.size(), 2u);
    EXPECT_EQ(r.scene->roots[1]->transform()->GetChild(0)->name(), "C");
    // Mover lists no field "x", so the key is rejected. The message leads from the file through
    // object and component to the field.
    auto bad = TemplateReader::ParseScene(R"({"objects": [{"name": "A", "components": [{"type": "Mover", "x": 1}]}]})",
                                          "Level.json");
    EXPECT_NE(bad.error.find("Level.json: object 'A', component 'Mover', field 'x'"), std::string::npos) << bad.error;
}

} // namespace
