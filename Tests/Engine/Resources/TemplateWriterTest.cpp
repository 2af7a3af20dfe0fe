/*
 * Checks that object trees written as text by TemplateWriter come back the same through
 * TemplateReader, and that trees the text could not express are refused with an exact message.
 * Rigger carries fields of many kinds, and its VisitFields names each one for both directions. The
 * tests build objects from kTemplate or by hand, write them, parse the result and compare values
 * and references. Both writer and reader report failure through an error string that is empty on
 * success, so it is checked before the result is used.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/SceneAsset.h"
#include "Engine/Resources/TemplateReader.h"
#include "Engine/Resources/TemplateWriter.h"
#include "Engine/Resources/TextAsset.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"

using namespace Engine;

namespace {

enum class Mode { Idle, Spin };
struct ModeName {
    Mode value;
    std::string_view name;
};
// The names the text may use for Mode. A value missing from this table cannot be written, which
// the refusal test shows with 9.
constexpr ModeName kModes[] = {{Mode::Idle, "Idle"}, {Mode::Spin, "Spin"}};

// A nested record with its own VisitFields, so a vector of them is written as a list of objects. A
// key left out of the text keeps the default given here.
struct Cue {
    float at = 0;
    std::string label;
    void VisitFields(FieldVisitor& v) {
        v.Field("at", at);
        v.Field("label", label);
    }
};

// The names passed in VisitFields are the keys in the text, so they must match those in kTemplate.
// A new member has to be visited there too, or it would be lost in a round trip.
class Rigger : public Behaviour {
public:
    float speed = 1;
    int count = 0;
    uint32_t mask = 0;
    int64_t big = 0;
    double fine = 0;
    bool loop = false;
    std::string title;
    glm::vec2 size{0};
    glm::vec3 offset{0};
    glm::vec4 box{0};
    // glm takes w first here, so this is the identity rotation.
    glm::quat turn{1, 0, 0, 0};
    Color tint;
    Mode mode = Mode::Idle;
    AnimationCurve curve;
    std::vector<int> counts;
    std::vector<Cue> steps;
    // These three point at other objects of the scene without owning them. In the text each
    // becomes a path, resolved against the object that holds the component.
    GameObject* target = nullptr;
    Transform* pivot = nullptr;
    Rigger* partner = nullptr;
    // Written as the path under which the resource is known, not by its content.
    std::shared_ptr<TextAsset> note;

    void VisitFields(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("count", count);
        v.Field("mask", mask);
        v.Field("big", big);
        v.Field("fine", fine);
        v.Field("loop", loop);
        v.Field("title", title);
        v.Field("size", size);
        v.Field("offset", offset);
        v.Field("box", box);
        v.Field("turn", turn);
        v.Field("tint", tint);
        v.Enum("mode", mode, kModes);
        v.Field("curve", curve);
        v.Field("counts", counts);
        v.Field("steps", steps);
        v.Field("target", target);
        v.Field("pivot", pivot);
        v.Field("partner", partner);
        v.Resource("note", note);
    }
};

// The values are picked to strain the format: mask is above the signed 32-bit limit of 2147483647,
// big needs 64 bits, title holds quotes that must be escaped, and the second step has no label.
// Paths start at the object holding the component, so "Arm/Hand" leads down from Rig, while on
// Hand "../.." climbs over Arm to Rig and "/" names the root.
constexpr const char* kTemplate = R"({
  "name": "Rig", "layer": 5, "tag": "Player", "position": [1, 2, 3], "rotation": [10, 20, 30], "scale": [1, 2, 1],
  "components": [
    { "type": "Rigger", "speed": 2.5, "count": -3, "mask": 4000000000, "big": 9000000000000, "fine": 0.125,
      "loop": true, "title": "main \"one\"", "size": [1, 2], "offset": [1, 2, 3], "box": [1, 2, 3, 4],
      "turn": [0, 1, 0, 0], "tint": "#FF000080", "mode": "Spin", "curve": [[0, 0, 0, 1], [1, 1, 1, 0]],
      "counts": [4, 5], "steps": [{"at": 0.5, "label": "low"}, {"at": 2}],
      "target": "Arm/Hand", "pivot": "Arm", "partner": "Arm/Hand", "note": "Notes/writer" }
  ],
  "children": [
    { "name": "Arm", "position": [0, 1, 0], "rotation": [0, 0, 90],
      "children": [
        { "name": "Hand", "active": false,
          "components": [ { "type": "Rigger", "enabled": false, "target": "../..", "partner": "/" } ] }
      ] }
  ]
})";

// A quaternion and its negative are the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so the limit allows
// about 0.16 degrees of rounding.
bool SameTurn(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-6f; }

class TemplateWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        // The type name and the note must both be known before kTemplate is parsed, since the text
        // refers to them by "Rigger" and "Notes/writer".
        ComponentRegistry::Register<Rigger>("Rigger");
        Resources::Insert<TextAsset>("Notes/writer", std::make_shared<TextAsset>("writer", "hi"));
    }
    void TearDown() override {
        Runtime::Get().Reset();
        // Undoes the registration in SetUp, so the name does not outlast the test.
        ComponentRegistry::Unregister("Rigger");
    }
};

} // namespace

TEST_F(TemplateWriterTest, AWrittenTreeReadsBackTheSame) {
    const auto parsed = TemplateReader::Parse(kTemplate, "Rig.json");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    // A live copy is what the tools write.
    GameObject* live = Object::Instantiate(parsed.root);
    // This text is the reference for the rest of the test: it is parsed, and the parsed tree is
    // written again and compared with it.
    const auto first = TemplateWriter::Write(*live);
    ASSERT_TRUE(first.error.empty()) << first.error;
    const auto back = TemplateReader::Parse(first.text, "Rig.json");
    // The message includes the written text, because a parse error here is about that text and not
    // about kTemplate.
    ASSERT_TRUE(back.error.empty()) << back.error << "\n" << first.text;
    // Written again, the read-back tree gives the same text: nothing was lost or changed. (The
    // reader normalises quaternion settings, which may move a last bit; this one is exact.)
    EXPECT_EQ(TemplateWriter::Write(*back.root).text, first.text);

    const GameObject& r = *back.root;
    // Instantiate adds "(Clone)" to the name, and the writer keeps the name as it finds it.
    EXPECT_EQ(r.name(), "Rig(Clone)");
    EXPECT_EQ(r.tag(), "Player");
    EXPECT_EQ(r.layer(), 5);
    EXPECT_EQ(r.transform()->localPosition(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(SameTurn(r.transform()->localRotation(), live->transform()->localRotation()));
    const auto* m = r.GetComponent<Rigger>();
    ASSERT_NE(m, nullptr);
    const auto* src = live->GetComponent<Rigger>();
    EXPECT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->count, -3);
    EXPECT_EQ(m->mask, 4000000000u);
    EXPECT_EQ(m->big, 9000000000000);
    EXPECT_EQ(m->title, "main \"one\"");
    EXPECT_EQ(m->box, glm::vec4(1, 2, 3, 4));
    // Rotations are compared through SameTurn, since the last bits may differ after the reader has
    // normalised them.
    EXPECT_TRUE(SameTurn(m->turn, src->turn));
    EXPECT_EQ(m->tint, src->tint);
    EXPECT_EQ(m->mode, Mode::Spin);
    EXPECT_EQ(m->curve, src->curve);
    ASSERT_EQ(m->steps.size(), 2u);
    EXPECT_EQ(m->steps[0].label, "low");
    // This compares pointers: the path must lead back to the very same TextAsset, not to an equal
    // copy.
    EXPECT_EQ(m->note, src->note);
    const Transform* hand = r.transform()->Find("Arm/Hand");
    ASSERT_NE(hand, nullptr);
    // The references must point into the tree just read, not into the live one it was written
    // from.
    EXPECT_EQ(m->target, hand->gameObject());
    EXPECT_EQ(m->pivot, hand->parent());
    EXPECT_EQ(m->partner, hand->gameObject()->GetComponent<Rigger>());
    // Hand is inactive, yet Find still reached it above and its component was written and read.
    EXPECT_FALSE(hand->gameObject()->activeSelf());
    const auto* inner = hand->gameObject()->GetComponent<Rigger>();
    EXPECT_FALSE(inner->enabled());
    // Upward references close the circle: the root's component points at Hand, and Hand's points
    // back at the root and at that same component.
    EXPECT_EQ(inner->target, &r);
    EXPECT_EQ(inner->partner, m);
}

TEST_F(TemplateWriterTest, TreesThatCannotBeWrittenFaithfullyAreRefused) {
    // Local to this test and never registered, so the writer has no type name for it.
    struct Unregistered : Behaviour {};
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas below captures anything.
        void (*make)(GameObject* root);
        const char* error;
    };
    const Case cases[] = {
        {"an unregistered component", [](GameObject* root) { root->AddComponent<Unregistered>(); },
         "object 'Root': a component of an unregistered type"},
        {"a resource made at run time",
         [](GameObject* root) { root->AddComponent<Rigger>()->note = std::make_shared<TextAsset>("n", "made here"); },
         "object 'Root', component 'Rigger', field 'note': the resource was made at run time and has no path to write"},
        {"a reference to the second of two same-named children",
         [](GameObject* root) {
             // A path picks a child by name, so with two called "twin" it would find the first.
             // Writing the second that way would silently change the reference, so the writer
             // refuses.
             GameObject::Create("twin", root->transform());
             auto* second = GameObject::Create("twin", root->transform());
             root->AddComponent<Rigger>()->target = second;
         },
         "object 'Root', component 'Rigger', field 'target': the object 'twin' cannot be named by a path"},
        {"an enumeration value with no name",
         [](GameObject* root) { root->AddComponent<Rigger>()->mode = static_cast<Mode>(9); },
         "object 'Root', component 'Rigger', field 'mode': the value 9 is no member of its enumeration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* root = GameObject::Create("Root");
        c.make(root);
        const auto w = TemplateWriter::Write(*root);
        // A refusal leaves no partial text behind, only the message.
        EXPECT_TRUE(w.text.empty());
        EXPECT_EQ(w.error, c.error);
        // Removes this case's Root at once, so the next case starts without it.
        Object::DestroyImmediate(root);
    }
    // A reference out of the tree is written as null; an empty resource too.
    GameObject* outside = GameObject::Create("Elsewhere");
    GameObject* root = GameObject::Create("Root");
    // Unlike the twin above, this target lies outside the written tree. That is no error: the
    // reference is dropped to null.
    root->AddComponent<Rigger>()->target = outside;
    const auto w = TemplateWriter::Write(*root);
    ASSERT_TRUE(w.error.empty()) << w.error;
    const auto back = TemplateReader::Parse(w.text, "Root.json");
    ASSERT_TRUE(back.error.empty()) << back.error;
    EXPECT_EQ(back.root->GetComponent<Rigger>()->target, nullptr);
    EXPECT_EQ(back.root->GetComponent<Rigger>()->note, nullptr);
}

TEST_F(TemplateWriterTest, AWrittenSceneReadsBackItsRootsInOrder) {
    GameObject* model = GameObject::Create("Model");
    GameObject* part = GameObject::Create("Part", model->transform());
    GameObject* marker = GameObject::Create("Marker");
    marker->transform()->SetPosition({1, -2, 3});
    auto* rig = model->AddComponent<Rigger>();
    rig->target = part;
    rig->partner = marker->AddComponent<Rigger>();  // in another root
    rig->pivot = GameObject::Create("Loose")->transform();  // outside the scene written
    // The order of this array is the order of the roots in the scene.
    const GameObject* roots[] = {model, marker};
    const auto w = TemplateWriter::WriteScene(roots);
    ASSERT_TRUE(w.error.empty()) << w.error;
    const auto back = TemplateReader::ParseScene(w.text, "Scene.json");
    ASSERT_TRUE(back.error.empty()) << back.error;
    // Must hold before the roots are indexed below.
    ASSERT_EQ(back.scene->roots.size(), 2u);
    EXPECT_EQ(back.scene->roots[0]->name(), "Model");
    EXPECT_EQ(back.scene->roots[1]->name(), "Marker");
    EXPECT_EQ(back.scene->roots[1]->transform()->localPosition(), glm::vec3(1, -2, 3));
    // In a scene a path starts with a slash and the root's name, which lets a reference cross from
    // one root to another.
    EXPECT_NE(w.text.find("\"/Model/Part\""), std::string::npos);
    const auto* read = back.scene->roots[0]->GetComponent<Rigger>();
    EXPECT_EQ(read->target, back.scene->roots[0]->transform()->Find("Part")->gameObject());
    // The partner sits in the other root, so it can be resolved only when both roots have been
    // built.
    EXPECT_EQ(read->partner, back.scene->roots[1]->GetComponent<Rigger>());
    // "Loose" is not among the roots passed in, so the pivot becomes null as in a single tree.
    EXPECT_EQ(read->pivot, nullptr);
    // A root that cannot be written fails the whole scene.
    struct Unregistered : Behaviour {};
    // Marker is the second root, so Model could still be written by itself; the text must come
    // back empty all the same.
    marker->AddComponent<Unregistered>();
    const auto bad = TemplateWriter::WriteScene(roots);
    EXPECT_TRUE(bad.text.empty());
    EXPECT_EQ(bad.error, "object 'Marker': a component of an unregistered type");
}
