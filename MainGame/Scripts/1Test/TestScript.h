#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Jobs/BackgroundJobs.h"
#include "Engine/Render/Color.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Routine.h"
#include "MainGame/Scripts/Utils/RecordField.h"

namespace Engine {
class GameObject;
class RectTransform;
class Texture2D;
class Transform;
} // namespace Engine

// Tries out seed spawning, XML records, random draws and a parallel job that paints a CPU
// texture. Keys: C createPrefab, M TestSerialMatrix, K kkkUpdate, L kkkkLateUpdate,
// F RandomFunctionTest.
class TestScript : public Engine::Behaviour {
public:
    struct TestStruct {
        int x = 0, y = 0, elementType = 0;
    };
    struct ModelMatrix {
        static constexpr std::string_view XmlName = "ModelMatrix";
        std::vector<std::vector<int>> matrix;
        int objvalue = 0;
        static constexpr auto RecordFields() {
            return std::tuple{RecordField("matrix", &ModelMatrix::matrix), RecordField("objvalue", &ModelMatrix::objvalue)};
        }
    };
    // Pixel i takes colour (i + paraColor) mod the list's length.
    struct CalculateJob {
        std::span<Engine::Color32> Pixels;
        int Width = 0, Height = 0, Dimension = 0;
        float Timer = 0;
        int paraColor = 0;
        std::span<const Engine::Color32> rdColors;
        int elementType = 0;
        void Execute(int i) const;
    };
    // Pixel i takes a grey from a xorshift of baseID + i.
    struct RandomColorParallelJob {
        std::span<Engine::Color32> Pixels;
        uint32_t baseID = 0;
        void Execute(int i) const;
        static uint8_t Grey(uint32_t seed);
    };

    static constexpr int kDimension = 500;
    static constexpr int kPixels = kDimension * kDimension;  // what the job writes
    static constexpr int kBatch = 300;

    std::shared_ptr<Engine::GameObject> seedPrefab;
    int maxPrefab = 0;
    Engine::Transform* trPointSpawn = nullptr;
    Engine::RectTransform* rectTarget = nullptr;
    std::shared_ptr<Engine::Texture2D> texture;  // 500 x 500, kept readable
    std::span<Engine::Color32> PixelArray;
    std::vector<Engine::Color> nativeColors;  // the job's colour list
    Engine::JobHandle HandleJob;
    int rdParaColor = 0;
    std::vector<Engine::Color32> arrayColors = std::vector<Engine::Color32>(kPixels);
    std::vector<TestStruct> arraymyStruct = std::vector<TestStruct>(100);

    // maxPrefab copies of the seed at once around trPointSpawn; false (logged) without them.
    bool createPrefab();
    // The XML text of a matrix record of three rows {1, 2} and the value 5, also logged.
    std::string TestSerialMatrix();
    // Paints the texture with the colour list shifted by a random amount on the worker pool,
    // then uploads it. False (logged, nothing changed) for a texture of another size than
    // 500 x 500 or an empty colour list.
    bool kkkUpdate();
    void kkkkLateUpdate();
    void RandomFunctionTest();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Routine SpawnSeeds();
    std::vector<Engine::Color32> jobColors_;  // nativeColors as the job reads them
};
