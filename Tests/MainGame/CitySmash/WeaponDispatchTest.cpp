/*
 * Checks the weapon table for missing or doubled rows, and the spawn rule for the position and
 * rotation it gives each weapon. The rule takes the tapped point, the camera position and a random
 * source, so the tests call it directly without a scene. Where a position is partly random, they
 * check what holds for any draw, such as a distance or a height range, over many seeds.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include <glm/geometric.hpp>

#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/CitySmash/WeaponDispatch.h"

using CitySmash::WeaponDispatch;

namespace {

float Horizontal(glm::vec3 v) { return glm::length(glm::vec2(v.x, v.z)); }

TEST(WeaponDispatchTest, EveryWeaponButNoneHasOneRow) {
    std::set<WeaponCitySmash> seen;
    // The insert reports false for a weapon already in the set, so a doubled row fails here and a
    // missing one fails the count below.
    for (const auto& row : WeaponDispatch::Table()) EXPECT_TRUE(seen.insert(row.weapon).second);
    EXPECT_EQ(seen.size(), 11u);
    EXPECT_EQ(WeaponDispatch::Find(WeaponCitySmash::None), nullptr);
    EXPECT_EQ(WeaponDispatch::Find(WeaponCitySmash::EarthQuake)->kind, WeaponDispatch::Kind::EarthQuake);
    EXPECT_EQ(WeaponDispatch::Find(WeaponCitySmash::Thunder)->kind, WeaponDispatch::Kind::Thunder);
}

TEST(WeaponDispatchTest, SpawnRulesPlaceEachWeaponWhereItStarts) {
    const glm::vec3 camera{0, 102, -81};
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        for (glm::vec3 h : {glm::vec3(0, 0, 0), glm::vec3(-40, -1, 70), glm::vec3(12.5f, 9, -3)}) {
            // A fresh source per seed and tapped point; the calls below share it and draw from it
            // in turn, so the checks must not depend on their order.
            Engine::RandomSource random(seed);
            const auto at = [&](WeaponCitySmash w) { return WeaponDispatch::SpawnRule(w, h, camera, random).position; };

            const glm::vec3 rocket = at(WeaponCitySmash::Rocket);
            // Height counts from the tapped point: a tap at y 9 starts the rocket at 89 and the
            // meteor at 109.
            EXPECT_FLOAT_EQ(rocket.y, h.y + 80);
            EXPECT_NEAR(Horizontal(rocket - h), 35, 1e-3);
            const glm::vec3 meteor = at(WeaponCitySmash::Meteroid);
            EXPECT_FLOAT_EQ(meteor.y, h.y + 100);
            EXPECT_NEAR(Horizontal(meteor - h), 30, 1e-3);

            // Around the world origin, whatever was tapped.
            const glm::vec3 bomber = at(WeaponCitySmash::Bomber);
            EXPECT_NEAR(Horizontal(bomber), 200, 1e-3);
            EXPECT_FLOAT_EQ(bomber.y, 75);
            const glm::vec3 heli = at(WeaponCitySmash::Helicopter);
            EXPECT_NEAR(Horizontal(heli), 70, 1e-3);
            EXPECT_FLOAT_EQ(heli.y, 25);
            const glm::vec3 dragon = at(WeaponCitySmash::Dragon);
            EXPECT_NEAR(Horizontal(dragon), 60, 1e-3);
            EXPECT_GE(dragon.y, 19);
            EXPECT_LE(dragon.y, 23);

            const glm::vec3 rhino = at(WeaponCitySmash::Rhino);
            // The rhino's start ignores the tapped point too: x and z are each exactly 35 or -35.
            EXPECT_EQ(std::abs(rhino.x), 35);
            EXPECT_EQ(rhino.y, 3);
            EXPECT_EQ(std::abs(rhino.z), 35);

            // The tornado drops the tapped height while the bomb keeps it: a tap at (12.5, 9, -3)
            // gives (12.5, 0, -3) and (12.5, 69, -3).
            EXPECT_EQ(at(WeaponCitySmash::Tornado), glm::vec3(h.x, 0, h.z));
            EXPECT_EQ(at(WeaponCitySmash::NuclearBomb), h + glm::vec3(0, 60, 0));
        }
    }
    // The rhino comes from each of the four corners.
    std::set<std::pair<float, float>> corners;
    // The fixed seed makes the 200 draws repeatable.
    Engine::RandomSource random(3);
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 p = WeaponDispatch::SpawnRule(WeaponCitySmash::Rhino, {}, camera, random).position;
        corners.insert({p.x, p.z});
    }
    EXPECT_EQ(corners.size(), 4u);

    const glm::quat tornado = WeaponDispatch::SpawnRule(WeaponCitySmash::Tornado, {}, camera, random).rotation;
    const glm::quat expected = Engine::Transform::FromEuler({-90, 0, 0});
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(tornado, expected)), 1, 1e-6);
}

TEST(WeaponDispatchTest, BlackHoleRisesTowardTheCameraToHeightFive) {
    Engine::RandomSource random(1);
    const glm::vec3 camera{0, 102, -81};
    const glm::vec3 ground{10, 0, 20};
    const glm::vec3 low = WeaponDispatch::SpawnRule(WeaponCitySmash::BlackHole, ground, camera, random).position;
    // The camera is 102 above the ground point, so the rule goes 5/102 of the way to it, ending
    // near (9.5, 5, 15.05).
    EXPECT_NEAR(low.y, 5, 1e-4);
    // On the line from the tapped point to the camera.
    const glm::vec3 toCam = glm::normalize(camera - ground), toSpawn = glm::normalize(low - ground);
    EXPECT_NEAR(glm::dot(toCam, toSpawn), 1, 1e-5);
    const glm::vec3 roof{10, 7, 20};
    // The roof at 7 is already above height 5, so the point is kept instead of being pulled down
    // along the line.
    EXPECT_EQ(WeaponDispatch::SpawnRule(WeaponCitySmash::BlackHole, roof, camera, random).position, roof);
    // A camera level with the point: the point itself rather than a division by zero.
    EXPECT_EQ(WeaponDispatch::SpawnRule(WeaponCitySmash::BlackHole, ground, {0, 0, -50}, random).position, ground);
}

} // namespace
