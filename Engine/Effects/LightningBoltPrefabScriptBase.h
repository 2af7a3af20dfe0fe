#pragma once
#include <memory>
#include <span>
#include <vector>
#include <glm/vec3.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/SpriteBatch.h"

namespace Engine {

class Texture2D;

// Lightning bolts: each `DrawBolt(start, end)` lays one jagged line from start to end (the
// straight segment split `generations` times, every new midpoint pushed sideways by up to
// `chaosFactor` × half its segment, so the bolt stays within chaosFactor × length of the
// straight line) that shows for `duration` game seconds, fading in and out over `fadePercent`
// of it, drawn as a white core strip inside a wider glow strip.
class LightningBoltPrefabScriptBase : public Renderer {
public:
    static constexpr int kMaxGenerations = 8;
    static constexpr int kMaxPointsPerBolt = (1 << kMaxGenerations) + 1;
    // Bolts showing at once; a new one replaces the oldest.
    static constexpr int kMaxBolts = 8;
    // Seconds between the bolts of a repeat.
    static constexpr float kRepeatInterval = 0.03f;

    int generations = 6;
    float chaosFactor = 0.15f;
    float trunkWidth = 0.1f;
    float glowWidthMultiplier = 4;
    float glowIntensity = 0.5f;
    float duration = 0.05f;
    float fadePercent = 0.15f;
    Color color = Color::white();
    Color glowColor{0.6f, 0.7f, 1.0f, 1.0f};
    std::shared_ptr<Texture2D> glowTexture;

    // Set by the game's strikes: how long the last one lasts.
    float timeActiveLighting = 0;
    // The running repeat (ActiveLightningInTime, or a strike).
    Coroutine corouActiveLightning;

    void DrawBolt(const glm::vec3& start, const glm::vec3& end);
    // Bolts from start to end every 0.03 s of game time for `_time` seconds (0.1 s gives four,
    // at 0, 0.03, 0.06 and 0.09 s); a new call ends the repeat before it.
    void ActiveLightningInTime(float _time, const glm::vec3& _start, const glm::vec3& _end);

    // Bolts laid since creation, and those still showing.
    int boltsDrawn() const { return boltsDrawn_; }
    int activeBoltCount() const;
    // The points of the newest bolt, start to end (empty before the first).
    std::span<const glm::vec3> lastBoltPoints() const;
    void SetRandomSeed(uint32_t seed) { rng_.Seed(seed); }

    // Four vertices per segment and strip (glow first, then core) of every showing bolt, turned
    // to face along `towardViewer`. Returns the quads.
    int BuildStrips(const glm::vec3& towardViewer, std::vector<SpriteVertex>& out) const;

    void Draw(SpriteBatch& batch) override;
    Bounds bounds() const override;
    void VisitFields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDisable() override;
    // Bolts every 0.03 s for `seconds`; from `liveStart`'s position at each bolt when given.
    Routine ieRepeatBolts(float seconds, glm::vec3 start, glm::vec3 end, const Transform* liveStart);
    void StartRepeat(float seconds, const glm::vec3& start, const glm::vec3& end, const Transform* liveStart);

private:
    struct Bolt {
        float birth = 0;
        int pointCount = 0;
        bool live = false;
    };
    float Alpha(const Bolt& b, float now) const;

    Bolt bolts_[kMaxBolts];
    std::vector<glm::vec3> points_ = std::vector<glm::vec3>(kMaxBolts * kMaxPointsPerBolt);
    std::vector<SpriteVertex> vertices_;
    int boltsDrawn_ = 0;
    int lastSlot_ = -1;
    RandomSource rng_;
};

} // namespace Engine
