#include "Tests/Engine/Physics3D/Physics3DFixture.h"

namespace Physics3DTest {
namespace {

class ContactRenewalTest : public Physics3DFixture {};

// A kinematic trigger rests across a mesh cube whose triangles are set again (a terrain chunk
// re-meshed by a refresh): the pair is kept unless the trigger asks for a new contact.
TEST_F(ContactRenewalTest, ARebuiltColliderStartsTheContactAgainOnlyForASideThatAsks) {
    for (const bool renew : {false, true}) {
        Runtime::Get().Reset();
        Physics::ResetForTesting();
        GameObject* chunk = MeshCube("Chunk", {0, 0, 0});
        GameObject* saw = Box("Saw", {0.6f, 0, 0});
        auto* box = saw->GetComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetRenewContactsOnRebuild(renew);
        Body(saw, 1, true);
        auto* log = saw->AddComponent<ContactLog>();
        Step(2);
        ASSERT_EQ(log->Count("TriggerEnter Chunk"), 1);
        EXPECT_TRUE(chunk->GetComponent<MeshCollider>()->SetMesh(CubeMesh(0.5f)));
        Step(2);
        EXPECT_EQ(log->Count("TriggerEnter Chunk"), renew ? 2 : 1) << renew;
        EXPECT_EQ(log->Count("TriggerExit Chunk"), renew ? 1 : 0) << renew;
        Step(2);
        EXPECT_EQ(log->Count("TriggerEnter Chunk"), renew ? 2 : 1) << "nothing rebuilt since";
    }
}

} // namespace
} // namespace Physics3DTest
