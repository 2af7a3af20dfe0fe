#pragma once

namespace Engine {
class Collider;
class Rigidbody;
} // namespace Engine

namespace CitySmash {

class BaseAnimalController;
class BaseCarController;

// How every weapon finds the car or the animal behind a collider it hit, so that one template
// layout serves them all.
class CityActorLookup {
public:
    struct CarHit {
        BaseCarController* car = nullptr;
        Engine::Rigidbody* body = nullptr;  // the body on the car's object
        explicit operator bool() const { return car != nullptr; }
    };

    // The nearest car component on the collider's object or its ancestors, with that object's
    // body; none when there is none.
    static CarHit FindCar(const Engine::Collider* collider);
    // The animal component on the collider's own object.
    static BaseAnimalController* FindAnimal(const Engine::Collider* collider);
};

} // namespace CitySmash
