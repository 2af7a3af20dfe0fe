/*
 * Checks that editing through a component never reaches the asset it shares with others. The
 * shared accessors hand back the asset itself, while material(), materials() and mesh() give the
 * component a copy of its own and keep returning that copy. The fixture resets the Runtime before
 * and after each test, so objects made by one test do not carry into the next.
 */
#include <gtest/gtest.h>

#include "Engine/Render/Material.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"

using namespace Engine;

namespace {
class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Get().Reset(); }
    void TearDown() override { Runtime::Get().Reset(); }
    // Each call makes a new object, so two calls with the same pointer give two users of one
    // material. An empty list is allowed and leaves material() null.
    MeshRenderer* Renderer(std::vector<std::shared_ptr<Material>> mats) {
        auto* r = GameObject::Create("r")->AddComponent<MeshRenderer>();
        r->SetSharedMaterials(std::move(mats));
        return r;
    }
};
} // namespace

// Colouring one debris cube must not recolour every user of the shared material.
TEST_F(MaterialTest, ColouringOneRendererLeavesTheOthersAndTheSharedMaterial) {
    auto shared = std::make_shared<Material>();
    shared->SetColor(Color::gray());
    auto* a = Renderer({shared});
    auto* b = Renderer({shared});
    // The first material() call puts the copy in the renderer's own slot, which is why
    // sharedMaterial() on this renderer stops being the shared one below.
    a->material()->SetColor(Color::red());
    EXPECT_EQ(a->material()->color(), Color::red());
    EXPECT_EQ(a->material(), a->material());  // copied once
    EXPECT_NE(a->sharedMaterial(), shared);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(b->sharedMaterial()->color(), Color::gray());
    EXPECT_EQ(shared->color(), Color::gray());
    // The copy still draws with its original until something besides the colour changes.
    EXPECT_EQ(a->material()->batchKey(), shared->batchKey());
    a->material()->SetKind(MaterialKind::Unlit);
    EXPECT_NE(a->material()->batchKey(), shared->batchKey());
    // Setting a shared material again drops the copy.
    a->SetSharedMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);
}

TEST_F(MaterialTest, EveryMaterialOfARendererGetsItsOwnCopy) {
    auto m0 = std::make_shared<Material>(), m1 = std::make_shared<Material>(MaterialKind::Particle);
    // A colour and kind other than the defaults, so a copy built afresh instead of from m1 would
    // fail below.
    m1->SetColor(Color::blue());
    auto* r = Renderer({m0, m1});
    const auto& own = r->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], m0);
    EXPECT_NE(own[1], m1);
    EXPECT_EQ(own[1]->color(), Color::blue());
    EXPECT_EQ(own[1]->kind(), MaterialKind::Particle);
    EXPECT_TRUE(own[1]->blended());
    EXPECT_EQ(Renderer({})->material(), nullptr);
}

TEST_F(MaterialTest, MeshFilterCopiesItsMeshOnWrite) {
    auto* f = GameObject::Create("f")->AddComponent<MeshFilter>();
    f->sharedMesh = Mesh::Builtin("Builtin/Cube");
    auto own = f->mesh();
    EXPECT_NE(own, Mesh::Builtin("Builtin/Cube"));
    EXPECT_EQ(own->vertexCount(), 24);
    // Emptying the copy must leave the built-in cube, which other users share, at 24 vertices.
    own->SetVertices({});
    EXPECT_EQ(Mesh::Builtin("Builtin/Cube")->vertexCount(), 24);
    EXPECT_EQ(f->mesh(), own);
}
