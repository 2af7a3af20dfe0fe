/*
 * Passes named animation events on to the dragon's controller and to two audio sources.
 * RegisterEvents binds each event name to a handler once; after that, an event reaches the
 * instance's handler, which forwards it and does nothing if its target is unset.
 */
#include "MainGame/Scripts/CitySmash/Weapons/FireDragonAnimEvent.h"

#include "Engine/Animation/AnimationEvents.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Resources/FieldVisitor.h"
#include "MainGame/Scripts/CitySmash/Weapons/FireDragonController.h"

namespace CitySmash {

void FireDragonAnimEvent::VisitFields(Engine::FieldVisitor& v) {
    v.Field("dragonScript", dragonScript);
    v.Field("soundWingFlap", soundWingFlap);
    v.Field("soundFlameThrower", soundFlameThrower);
}

void FireDragonAnimEvent::EndFlyAnim() {
    // The controller acts on this only while an attack is pending; at other times the event passes
    // without effect.
    if (dragonScript) dragonScript->EndAnimFlyEvent();
}

void FireDragonAnimEvent::PlayParticleEvent() {
    if (dragonScript) dragonScript->PlayParticle();
}

void FireDragonAnimEvent::StopParticleEvent() {
    // Ends only the flame; its sound has separate events, so a clip needs both stop events to end
    // the two together.
    if (dragonScript) dragonScript->StopParticle();
}

void FireDragonAnimEvent::PlaySoundWingflap() {
    if (soundWingFlap) soundWingFlap->Play();
}

void FireDragonAnimEvent::PlaySoundFlameThrower() {
    if (soundFlameThrower) soundFlameThrower->Play();
}

void FireDragonAnimEvent::StopSoundFlameThrower() {
    if (soundFlameThrower) soundFlameThrower->Stop();
}

void FireDragonAnimEvent::RegisterEvents() {
    // The table keeps every handler added: once per process.
    static bool registered = false;
    // The flag is shared by all instances and is never cleared, so repeated calls from component
    // registration are harmless to the table.
    if (registered) return;
    registered = true;
    using Engine::AnimationEvents;
    // The strings must match the event names stored in the animation clips; renaming a method here
    // does not require touching the clips as long as its string stays.
    AnimationEvents::Register<FireDragonAnimEvent>("EndFlyAnim", &FireDragonAnimEvent::EndFlyAnim);
    AnimationEvents::Register<FireDragonAnimEvent>("PlayParticleEvent", &FireDragonAnimEvent::PlayParticleEvent);
    AnimationEvents::Register<FireDragonAnimEvent>("StopParticleEvent", &FireDragonAnimEvent::StopParticleEvent);
    AnimationEvents::Register<FireDragonAnimEvent>("PlaySoundWingflap", &FireDragonAnimEvent::PlaySoundWingflap);
    AnimationEvents::Register<FireDragonAnimEvent>("PlaySoundFlameThrower", &FireDragonAnimEvent::PlaySoundFlameThrower);
    AnimationEvents::Register<FireDragonAnimEvent>("StopSoundFlameThrower", &FireDragonAnimEvent::StopSoundFlameThrower);
}

} // namespace CitySmash
