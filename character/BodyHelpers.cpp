/*
 * RigidBodySlowDown measures its distance to the parent at Start, then in Update limits its speed
 * against MainRigidbody and brings it back when it strays. HideMe polls whether the hero sits in a
 * vehicle and switches its models only when the answer changes. The two share no state.
 */
#include "character/BodyHelpers.h"

#include "character/PlayerInteractionsManager.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"

void RigidBodySlowDown::Start() {
    rigidbody = GetComponent<sky::RigidBody>();
    parrantTransform = sceneObject()->parent();
    if (sky::SceneObject* parent = parrantTransform.Get())
        StartDistanceToParant = sky::Vec3::Distance(transform().position(), parent->transform().position());
}

void RigidBodySlowDown::Update() {
    sky::RigidBody* body = rigidbody.Get();
    sky::RigidBody* main = MainRigidbody.Get();
    if (!body) return;
    // Past the limit the main body's velocity is taken over whole, not trimmed to MaxSpeed.
    if (main && sky::Vec3::Magnitude(body->velocity() - main->velocity()) > MaxSpeed)
        body->SetVelocity(main->velocity());
    sky::SceneObject* parent = parrantTransform.Get();
    if (!parent) return;
    const sky::Vector3 from = parent->transform().position();
    const sky::Vector3 offset = transform().position() - from;
    distanceToParrant = sky::Vec3::Magnitude(offset);
    // With a starting distance of 0.4, up to 0.6 is tolerated; beyond that the object returns to
    // 0.4 in the same direction.
    if (distanceToParrant <= 1.5f * StartDistanceToParant) return;
    body->Sleep();
    transform().SetPosition(from + sky::Vec3::Normalized(offset) * StartDistanceToParant);
    body->WakeUp();
}

void HideMe::Update() {
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
    const bool hide = interactions && interactions->sitInVehicle;
    if (hide == isHiden) return;
    isHiden = hide;
    for (const sky::Ref<sky::SceneObject>& m : Models)
        if (sky::SceneObject* o = m.Get()) o->SetActive(!hide);
}
