#pragma once
#include <deque>

#include "MainGame/Scripts/GameLogic/Planet/PlanetDraws.h"

// Planet draws from scripted queues; an empty queue gives `fallbackInt` (clamped into the range),
// the disc's and ball's centre.
class ScriptedPlanetDraws : public PlanetDraws {
public:
    std::deque<int> ints;
    std::deque<glm::vec2> discs;
    std::deque<glm::vec3> balls;
    int fallbackInt = 0;
    int intDraws = 0;

    int Range(int lo, int hi) override {
        ++intDraws;
        int v = fallbackInt;
        if (!ints.empty()) {
            v = ints.front();
            ints.pop_front();
        }
        return v < lo ? lo : (v > hi ? hi : v);
    }
    glm::vec2 Disc() override {
        if (discs.empty()) return {0, 0};
        glm::vec2 v = discs.front();
        discs.pop_front();
        return v;
    }
    glm::vec3 Ball() override {
        if (balls.empty()) return {0, 0, 0};
        glm::vec3 v = balls.front();
        balls.pop_front();
        return v;
    }
};
