#pragma once
#include "Engine/Scene/Behaviour.h"

// The loading screens' bar. What they wait for (the splash, the next scene) has no measurable
// progress, so the bar does not pretend to fill: a segment of it sweeps from left to right while
// the wait lasts, in real time (the game may be paused under it).
class LoadingBar : public Engine::Behaviour {
public:
    float segment = 0.3f;  // of the bar's width
    float period = 1.2f;   // seconds for one sweep

    void Update() override;
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The segment's left and right ends, as fractions of the bar, at `seconds` into the wait.
    static void SegmentAt(double seconds, float segment, float period, float& left, float& right);
};
