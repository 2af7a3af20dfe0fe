/*
 * Spawns seeds, logs a serialized record and paints a texture with a parallel job. Awake starts a
 * spawner that works across frames, while Update maps keys to the other trials. The paint path
 * checks its inputs, builds a colour list, schedules the job, waits for it and then uploads. The
 * workers use the texture buffer and the colour list until that wait ends, so neither may change
 * or go away earlier.
 */
#include "MainGame/Scripts/1Test/TestScript.h"

#include <cmath>
#include <exception>

#include <glm/gtc/quaternion.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"
#include "Engine/Jobs/JobSystem.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/RectTransform.h"
#include "MainGame/Scripts/Utils/XMLSerializerUltil.h"

namespace {
// glm takes w first, so this is no rotation.
const glm::quat kIdentity(1, 0, 0, 0);
} // namespace

void TestScript::CalculateJob::Execute(int i) const {
    // With 3 colours and a shift of 5, pixel 0 takes colour 2 and pixel 1 takes colour 0. The list
    // must not be empty, or the modulo divides by zero; kkkUpdate checks that beforehand.
    Pixels[size_t(i)] = rdColors[size_t(i + paraColor) % rdColors.size()];
}

uint8_t TestScript::RandomColorParallelJob::Grey(uint32_t s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // Scales the 32-bit value to 0 to 254; 255 is not reached. Seed 0 stays 0 through the shifts,
    // and seed 1 becomes 270369, which still gives grey 0.
    return static_cast<uint8_t>((uint64_t(s) * 255u) >> 32);
}

void TestScript::RandomColorParallelJob::Execute(int i) const {
    const uint8_t v = Grey(baseID + uint32_t(i));
    Pixels[size_t(i)] = Engine::Color32(v, v, v, 255);
}

void TestScript::Awake() {
    Engine::Debug::Log("-90");
    Engine::Debug::Log("90");
    StartCoroutine(SpawnSeeds());
}

Engine::Routine TestScript::SpawnSeeds() {
    for (int made = 0; made < maxPrefab; ++made) {
        // Checked again on each round, because the fields may change between frames.
        if (!seedPrefab || !trPointSpawn) {
            Engine::Debug::LogError("TestScript: seeds need a seed template and a spawn point");
            co_return;
        }
        const glm::vec2 u = Engine::Random::InsideUnitCircle();
        // One seed per frame, within 0.5 of the spawn point and parented to it; createPrefab
        // scatters within 3 and sets no parent.
        Object::Instantiate(seedPrefab, trPointSpawn->position() + glm::vec3(u.x * 0.5f, u.y * 0.5f, 0), kIdentity, trPointSpawn);
        co_await Engine::WaitForNextFrame{};
    }
}

void TestScript::Start() {
    if (!rectTarget) {
        Engine::Debug::LogError("TestScript: no target rectangle is set");
        return;
    }
    const Engine::Rect r = rectTarget->rect();
    Engine::Debug::Log(std::to_string(r.xMin()));
    Engine::Debug::Log(std::to_string(r.width));
}

void TestScript::Update() {
    using Engine::Input;
    using Engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::C)) createPrefab();
    if (Input::GetKeyDown(KeyCode::M)) TestSerialMatrix();
    if (Input::GetKeyDown(KeyCode::K)) kkkUpdate();
    if (Input::GetKeyDown(KeyCode::L)) kkkkLateUpdate();
    if (Input::GetKeyDown(KeyCode::F)) RandomFunctionTest();
}

bool TestScript::createPrefab() {
    if (!seedPrefab || !trPointSpawn) {
        Engine::Debug::LogError("createPrefab: needs a seed template and a spawn point");
        return false;
    }
    for (int i = 0; i < maxPrefab; ++i) {
        const glm::vec2 u = Engine::Random::InsideUnitCircle();
        Object::Instantiate(seedPrefab, trPointSpawn->position() + glm::vec3(u.x * 3, u.y * 3, 0), kIdentity);
    }
    return true;
}

std::string TestScript::TestSerialMatrix() {
    ModelMatrix m;
    m.matrix = {{1, 2}, {1, 2}, {1, 2}};
    m.objvalue = 5;
    std::string xml = XMLSerializerUltil::SerializeXML(m);
    Engine::Debug::Log(xml);
    return xml;
}

bool TestScript::kkkUpdate() {
    if (!texture) {
        Engine::Debug::LogError("kkkUpdate: no texture is set");
        return false;
    }
    const std::span<Engine::Color32> pixels = texture->GetRawTextureData();
    // The job writes indices 0 to 249999 without a bounds check, so any other buffer size is
    // refused here.
    if (pixels.size() != size_t(kPixels)) {
        Engine::Debug::LogError("kkkUpdate: the texture holds " + std::to_string(pixels.size()) + " pixels; the job paints " +
                                std::to_string(kPixels) + " (500 x 500)");
        return false;
    }
    if (nativeColors.empty()) {
        Engine::Debug::LogError("kkkUpdate: the colour list is empty");
        return false;
    }
    PixelArray = pixels;
    rdParaColor = Engine::Random::Range(0, 1000);
    // Refilling may reallocate the list, which is allowed only because the previous call waited
    // for its job before returning.
    jobColors_.clear();
    for (const Engine::Color& c : nativeColors) jobColors_.push_back(c.ToColor32());
    const CalculateJob job{PixelArray, 0, 0, kDimension, float(0.5 * std::sin(Engine::Time::time()) + 0.5), rdParaColor,
                           jobColors_, 0};
    // The workers write the texture's buffer while this thread waits; the upload follows.
    HandleJob = Engine::BackgroundJobs::Shared().Schedule(
        [job] { Engine::JobSystem::ParallelFor(kPixels, kBatch, [&job](int i) { job.Execute(i); }); });
    // Waiting first means Apply does not upload while pixels are still being written. A failed job
    // is only logged, so the upload then still runs and true is returned.
    kkkkLateUpdate();
    texture->Apply();
    return true;
}

void TestScript::kkkkLateUpdate() {
    try {
        HandleJob.Wait();
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("TestScript: the paint job failed: ") + e.what());
    }
}

void TestScript::RandomFunctionTest() {
    Engine::Random::Range(0, 100);
    for (int i = 0; i < 4; ++i) Engine::Random::Range(0.0f, 1.0f);
}

void TestScript::OnDestroy() {
    // The job writes into the texture and reads the colour list: neither may go first.
    kkkkLateUpdate();
}

// PixelArray, HandleJob and jobColors_ are left out because kkkUpdate sets them at run time.
void TestScript::VisitFields(Engine::FieldVisitor& v) {
    v.Resource("seedPrefab", seedPrefab);
    v.Field("maxPrefab", maxPrefab);
    v.Field("trPointSpawn", trPointSpawn);
    v.Field("rectTarget", rectTarget);
    v.Resource("texture", texture);
    v.Field("nativeColors", nativeColors);
}
