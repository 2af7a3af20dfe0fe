/*
 * Feeds JSON to the model, material, template and scene parsers and checks both what they build
 * and what they refuse. A refusal gives an empty result plus an error text, and the tests look for
 * a fragment of that text, so a case cannot pass by failing for another reason. The project's own
 * assets are loaded by path through Resources, after RegisterPresentation, and a parsed template
 * is instantiated to see that its asset references survive the copy.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/MeshSetup.h"
#include "Engine/Render/Light.h"
#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Resources/MaterialLoader.h"
#include "Engine/Resources/ModelLoader.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/SceneAsset.h"
#include "Engine/Resources/TemplateReader.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Object.h"

using namespace Engine;

namespace {
// {"<key>": [[[...]]]} nested 100 000 arrays deep.
const char* DeeplyNested(const char* key) {
    // push_back on a deque leaves references to earlier elements valid, so a pointer returned by
    // one call stays good after the next.
    static std::deque<std::string> kept;  // the texts outlive the tables that point at them
    const size_t depth = 100000;
    // The byte offsets expected in the tables follow from this layout. With the key vertices, the
    // text before the first bracket is 13 bytes, so offset 140, counted from zero, holds the 128th
    // bracket; with the enclosing object that is level 129, the first one too deep. The key
    // texture is one letter shorter, hence 139.
    kept.push_back("{\"" + std::string(key) + "\": " + std::string(depth, '[') + std::string(depth, ']') + "}");
    return kept.back().c_str();
}
} // namespace

TEST(ModelLoader, ReadsVerticesColoursAndSubMeshes) {
    std::string error;
    // The colours mix the accepted forms: six hex digits, eight with alpha, and an array of
    // numbers from 0 to 1. The first triangle has edges (0,1,0) and (1,1,0), whose cross product
    // is (0,0,-1), so the computed normals point to -z.
    auto m = ModelLoader::Parse(R"({"vertices": [[0,0,0],[0,1,0],[1,1,0],[1,0,0]],
        "colors": ["#FF0000", "#00FF00", [0,0,1,1], "#FFFFFF80"], "uv": [[0,0],[0,1],[1,1],[1,0]],
        "subMeshes": [[0,1,2],[0,2,3]]})", "Models/quad", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->vertexCount(), 4);
    EXPECT_EQ(m->subMeshCount(), 2);
    // Indices of a later sub-mesh still count from the start of the model's one vertex list.
    EXPECT_EQ(m->GetTriangles(1), (std::vector<uint32_t>{0, 2, 3}));
    EXPECT_EQ(m->colors()[1], Color32(0, 255, 0, 255));
    // The hex pair 80 is alpha 128; a colour without that pair, such as the one above, gets 255.
    EXPECT_EQ(m->colors()[3], Color32(255, 255, 255, 128));
    // No normals in the file: computed, facing the viewer at -z.
    EXPECT_NEAR(m->normals()[0].z, -1.0f, 1e-6f);
    EXPECT_EQ(m->bounds().max(), glm::vec3(1, 1, 0));
}

TEST(ModelLoader, RefusesMalformedModels) {
    // Each row pairs a text with a fragment of the error it must give. An index equal to the
    // vertex count is already out of range: with one vertex only index 0 is valid.
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {"[1, 2]", "a model is an object"},
        {"{}", "needs \"vertices\""},
        {R"({"vertices": [[0,0]]})", "must be 3 numbers"},
        {R"({"vertices": [[0,0,0]], "normals": []})", "has 0 entries for 1 vertices"},
        {R"({"vertices": [[0,0,0]], "colors": ["red"]})", "is not a colour"},
        {R"({"vertices": [[0,0,0]], "subMeshes": [[0, 0]]})", "whole triangles"},
        {R"({"vertices": [[0,0,0]], "subMeshes": [[0, 0, 1]]})", "not one of the 1 vertices"},
        {R"({"vertices": [[0,0,0]], "subMeshes": [[0, 0, -1]]})", "not one of the 1 vertices"},
        {R"({"vertices": [[0,0,0]], "faces": []})", "unknown field 'faces'"},
        // Beyond the float range: an infinity would poison the bounds and normals.
        {R"({"vertices": [[0,0,0],[1e39,0,0]]})", "\"vertices[1]\": number out of range"},
        {R"({"vertices": [[0,0,0]], "uv": [[0,-4e38]]})", "\"uv[0]\": number out of range"},
        {R"({"vertices": [[0,0,0]], "colors": [[1,1,1e39]]})", "is not a colour"},
        {R"({"vertices": [[0,"0",0]]})", "expected a number"},
        {R"({"vertices": )", "parse error"},
        {DeeplyNested("vertices"), "nested deeper than 128 levels at byte 140"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh string for each row, so no message is left over from the row before.
        std::string error;
        EXPECT_EQ(ModelLoader::Parse(c.json, "m", error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(MaterialLoader, ReadsAndRefuses) {
    std::string error;
    auto m = MaterialLoader::Parse(R"({"kind": "Particle", "color": [1, 0.5, 0, 0.5], "vertexColor": true})", "p", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->kind(), MaterialKind::Particle);
    EXPECT_EQ(m->color(), Color(1, 0.5f, 0, 0.5f));
    EXPECT_TRUE(m->useVertexColor());
    // Every field is optional: an empty object is a valid material, lit and white.
    auto plain = MaterialLoader::Parse("{}", "plain", error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->kind(), MaterialKind::Lit);
    EXPECT_EQ(plain->color(), Color::white());
    const struct {
        const char* json;
        const char* reason;
    } bad[] = {{R"({"kind": "Shiny"})", "\"kind\" must be"},
               {R"({"color": "#12"})", "not a colour"},
               {R"({"color": [1, -1e39, 0]})", "not a colour"},
               {R"({"vertexColor": 1})", "true or false"},
               {R"({"texture": "Nowhere/none"})", "no texture at"},
               {R"({"shininess": 3})", "unknown field"},
               // Refused before the parse: the texture's refusal would write it out recursively.
               {DeeplyNested("texture"), "nested deeper than 128 levels at byte 139"}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.json);
        // The string is shared by all rows. Without clearing it, a row that set no message could
        // pass on the one before it, as two neighbouring rows expect the same words.
        error.clear();
        EXPECT_EQ(MaterialLoader::Parse(c.json, "bad", error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// The project's own files: the default materials, the palette material and a template that
// names a built-in mesh, a material and a light.
TEST(MeshResources, ProjectMaterialsAndTemplatesLoad) {
    Runtime::Get().Reset();
    RegisterPresentation();
    for (const char* path : {"Materials/Default-Lit", "Materials/Default-Particle", "Materials/mat_arraycolor"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(Resources::Load<Material>(path));
    }
    EXPECT_EQ(Resources::Load<Material>("Materials/Default-Particle")->kind(), MaterialKind::Particle);
    auto palette = Resources::Load<Material>("Materials/mat_arraycolor");
    ASSERT_TRUE(palette && palette->mainTexture());
    // The 32 columns are four blocks of eight, one for each k. The pixel read below, (19, 5), is i
    // = 3, k = 2, j = 5, which gives 96, 160 and 128.
    EXPECT_EQ(palette->mainTexture()->width(), 32);
    EXPECT_EQ(palette->mainTexture()->height(), 8);
    // The pixel (i + 8k, j) holds (32i, 32j, 64k).
    EXPECT_EQ(palette->mainTexture()->GetPixel(3 + 8 * 2, 5), Color32(96, 160, 128, 255));
    // LoadAll takes a folder, where Load takes the path of one asset without its extension.
    auto models = Resources::LoadAll<Mesh>("Models");
    EXPECT_FALSE(models.empty());
    auto tree = Resources::Load<Mesh>("Models/voxel_tree");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->vertexCount(), 3 * 24);  // three boxes, 24 vertices each
    EXPECT_EQ(tree->colors().front(), Color32(0x7A, 0x4E, 0x2D, 255));

    auto lamp = TemplateReader::Parse(R"({"name": "lamp", "components": [
        {"type": "MeshFilter", "mesh": "Builtin/Sphere"},
        {"type": "MeshRenderer", "materials": ["Materials/Default-Lit", "Materials/Default-Particle"]},
        {"type": "Light", "intensity": 0.5, "color": "#FF0000"}]})", "lamp.json");
    ASSERT_TRUE(lamp.root) << lamp.error;
    // The checks run on an instance, not on the parsed root, so they cover both the parsing and
    // the copying of component fields.
    auto* copy = Object::Instantiate(lamp.root.get());
    // Equality here is of pointers: the instance refers to the one shared sphere and does not
    // duplicate it.
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh, Mesh::Builtin("Builtin/Sphere"));
    const auto& mats = copy->GetComponent<MeshRenderer>()->sharedMaterials();
    ASSERT_EQ(mats.size(), 2u);
    // Order matters, since the second entry must stay second. The match also shows that loading a
    // path again yields the same material object.
    EXPECT_EQ(mats[1], Resources::Load<Material>("Materials/Default-Particle"));
    EXPECT_EQ(copy->GetComponent<Light>()->intensity, 0.5f);
    EXPECT_EQ(copy->GetComponent<Light>()->color, Color::red());
    Runtime::Get().Reset();
}

TEST(MeshResources, ASceneCarriesItsAmbientLight) {
    auto ok = TemplateReader::ParseScene(R"({"renderSettings": {"ambientLight": "#333333"}, "objects": []})", "a.json");
    ASSERT_TRUE(ok.scene) << ok.error;
    ASSERT_TRUE(ok.scene->ambientLight);
    EXPECT_EQ(ok.scene->ambientLight->ToColor32(), Color32(0x33, 0x33, 0x33, 255));
    // A scene that says nothing about ambient light leaves the value unset, which a caller can
    // tell apart from a scene that asks for black.
    EXPECT_FALSE(TemplateReader::ParseScene(R"({"objects": []})", "b.json").scene->ambientLight);
    // An unreadable colour, an unknown field and a value that is not an object. Each one refuses
    // the whole scene instead of dropping just the setting, and the error names renderSettings.
    for (const char* bad : {R"({"renderSettings": {"ambientLight": "grey"}, "objects": []})",
                            R"({"renderSettings": {"fog": true}, "objects": []})",
                            R"({"renderSettings": 3, "objects": []})"}) {
        SCOPED_TRACE(bad);
        const auto r = TemplateReader::ParseScene(bad, "c.json");
        EXPECT_FALSE(r.scene);
        EXPECT_NE(r.error.find("renderSettings"), std::string::npos) << r.error;
    }
}
