/*
 * Decides where and at what rotation a city weapon appears for a tapped point. A constant table
 * holds one row of numbers per weapon; Find picks the row, and SpawnRule turns its place rule into
 * a pose using the tap, the camera and random draws. Nothing is spawned here and no state is kept,
 * so the same inputs and the same draws give the same pose.
 */
#include "MainGame/Scripts/CitySmash/WeaponDispatch.h"

#include <algorithm>
#include <array>

#include <glm/geometric.hpp>

#include "Engine/Scene/Transform.h"

namespace CitySmash {

namespace {

using W = WeaponCitySmash;
using K = WeaponDispatch::Kind;
using P = WeaponDispatch::Place;

// The size must match the number of rows. Too many fail to compile; a row too few leaves a
// zero-filled one whose weapon is None, which Find would then return for None.
constexpr std::array<WeaponDispatch::Row, 11> kRows{{
    {W::Rocket, K::Template, P::AboveScattered, 80, 35, 0, {0, 0, 0}, true},
    {W::Meteroid, K::Template, P::AboveScattered, 100, 30, 0, {0, 0, 0}, true},
    {W::Bomber, K::Template, P::AroundOrigin, 75, 200, 0, {0, 0, 0}, true},
    {W::Helicopter, K::Template, P::AroundOrigin, 25, 70, 0, {0, 0, 0}, true},
    {W::Dragon, K::Template, P::AroundOriginRandomHeight, 19, 60, 23, {0, 0, 0}, true},
    {W::Tornado, K::Template, P::Ground, 0, 0, 0, {-90, 0, 0}, false},
    {W::Rhino, K::Template, P::Corner, 3, 35, 0, {0, 0, 0}, true},
    {W::NuclearBomb, K::Template, P::Above, 60, 0, 0, {0, 0, 0}, false},
    {W::BlackHole, K::Template, P::TowardCamera, 5, 0, 0, {0, 0, 0}, false},
    {W::EarthQuake, K::EarthQuake, P::None, 0, 0, 0, {0, 0, 0}, false},
    {W::Thunder, K::Thunder, P::None, 0, 0, 0, {0, 0, 0}, false},
}};

// A vector of length 1, or zero when it has no length.
glm::vec2 Unit(glm::vec2 v) {
    const float l = glm::length(v);
    return l > 0 ? v / l : glm::vec2(0);
}

// Normalises a point drawn from a square: (0.3, 0.4) becomes (0.6, 0, 0.8). A draw of exactly zero
// gives no direction, and the weapon then appears above the origin.
glm::vec3 HorizontalDirection(Engine::RandomSource& random) {
    const float a = random.Range(-1.0f, 1.0f);
    const float b = random.Range(-1.0f, 1.0f);
    const glm::vec2 d = Unit({a, b});
    return {d.x, 0, d.y};
}

} // namespace

std::span<const WeaponDispatch::Row> WeaponDispatch::Table() { return kRows; }

const WeaponDispatch::Row* WeaponDispatch::Find(WeaponCitySmash weapon) {
    for (const Row& r : kRows) {
        if (r.weapon == weapon) return &r;
    }
    return nullptr;
}

WeaponDispatch::Pose WeaponDispatch::SpawnRule(WeaponCitySmash weapon, const glm::vec3& h, const glm::vec3& camera,
                                               Engine::RandomSource& random) {
    const Row* row = Find(weapon);
    Pose pose{h, glm::quat(1, 0, 0, 0)};
    if (!row) return pose;
    pose.rotation = Engine::Transform::FromEuler(row->euler);
    switch (row->place) {
        case Place::AboveScattered: {
            // Unit pushes the drawn point out to the rim of the circle, so a rocket starts 35
            // units to the side of the tap, not somewhere within 35.
            const glm::vec2 u = Unit(random.InsideUnitCircle());
            pose.position = h + glm::vec3(0, row->height, 0) + row->spread * glm::vec3(u.x, 0, u.y);
            break;
        }
        case Place::AroundOrigin:
            pose.position = row->spread * HorizontalDirection(random) + glm::vec3(0, row->height, 0);
            break;
        case Place::AroundOriginRandomHeight: {
            // Held in a local so that the direction is drawn before the height; inside one
            // expression the order of the two draws would be unspecified.
            const glm::vec3 d = HorizontalDirection(random);
            pose.position = row->spread * d + glm::vec3(0, random.Range(row->height, row->heightMax), 0);
            break;
        }
        case Place::Ground:
            pose.position = {h.x, 0, h.z};
            break;
        case Place::Corner: {
            // The two signs are drawn separately, which makes all four corners possible: the rhino
            // starts at x and z of plus or minus 35, height 3.
            const float x = random.Range(0, 100) < 50 ? -row->spread : row->spread;
            const float z = random.Range(0, 100) < 50 ? -row->spread : row->spread;
            pose.position = {x, row->height, z};
            break;
        }
        case Place::Above:
            pose.position = h + glm::vec3(0, row->height, 0);
            break;
        case Place::TowardCamera: {
            // A point already above the height keeps the pose set at the top. Otherwise, with the
            // height at 5, the tap at y 0 and the camera at y 20, t is 0.25, a quarter of the way
            // to the camera. The clamp stops at the camera when it is below the height, and at the
            // tap when the camera is below that.
            if (h.y > row->height) break;
            const float dy = camera.y - h.y;
            // A camera level with the point never reaches the height: stay at the point.
            const float t = dy != 0 ? std::clamp((row->height - h.y) / dy, 0.0f, 1.0f) : 0.0f;
            pose.position = h + (camera - h) * t;
            break;
        }
        case Place::None:
            break;
    }
    return pose;
}

} // namespace CitySmash
