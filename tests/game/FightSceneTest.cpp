// The hero's bare-handed fighting in the city: punches through the fire button and the kick through its
// ability item and button.

#include "character/Player.h"
#include "character/PlayerManager.h"
#include "character/SuperKick.h"
#include "content/items/ItemCatalogue.h"
#include "items/GameItemAbility.h"
#include "items/ItemsManager.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"

#include "GameSceneFixture.h"

namespace {

// Tries both unarmed attacks on targets built in front of the hero, so the outcome does not hang
// on who happens to walk by. The fire button is held until a punch has cost the gangster health;
// he is then moved away and a crate takes his place for the kick. The kick has to be enabled
// through its item first, and its strength is read from the crate's speed.
TEST_F(GameSceneTest, TheHeroPunchesAGangsterAndKicksACrateAway) {
    Player* hero = PlayerManager::Find()->Hero();
    ASSERT_NE(hero, nullptr);
    Seconds(1.0f);
    // A live reference, so the crate is later placed by where he stands and faces after the
    // punches.
    const sky::Transform& at = hero->transform();

    auto* gangsterObject = sky::SceneObject::Create("Gangster");
    gangsterObject->SetLayer(sky::LayerMask::NameToLayer("Character"));
    gangsterObject->transform().SetPosition(at.position() + at.forward() * 0.9f + sky::Vec3::up);
    auto* capsule = gangsterObject->AddComponent<sky::CapsuleCollider>();
    auto* gangster = gangsterObject->AddComponent<HitEntity>();
    gangster->Faction = Faction::Gang;
    gangster->MainCollider = capsule;
    // Faction and collider are set before this call, so the entity is complete when it
    // initializes.
    gangster->Initialization(true, false);

    sky::VirtualInput::SetButtonDown("Fire");
    Seconds(1.5f);
    sky::VirtualInput::SetButtonUp("Fire");
    Seconds(0.5f);
    EXPECT_LT(gangster->Health->Current, gangster->Health->Max);
    // Taken far off so that he does not stand between the hero and the crate.
    gangsterObject->transform().SetPosition({500, 0, 500});

    auto* kick =
        dynamic_cast<GameItemAbility*>(ItemsManager::Instance()->GetItem(content::ItemIds::SuperKick));
    ASSERT_NE(kick, nullptr);
    kick->Enable();
    auto* crate = sky::SceneObject::Create("Crate");
    // The crate is 0.8 across, so its near face is 0.9 metres ahead and its underside 0.1 above
    // his feet. The half second below lets it drop and settle.
    crate->transform().SetPosition(at.position() + at.forward() * 1.3f + sky::Vec3::up * 0.5f);
    crate->AddComponent<sky::BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
    auto* body = crate->AddComponent<sky::RigidBody>();
    body->SetMass(100.0f);
    Seconds(0.5f);
    const sky::SceneObject* button = hero->GetComponentInChildren<SuperKick>()->SuperKickButton.Get();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->activeSelf());
    sky::VirtualInput::SetButtonDown(SuperKick::SuperKickAxisName);
    Seconds(0.1f);
    sky::VirtualInput::SetButtonUp(SuperKick::SuperKickAxisName);
    Seconds(0.5f);
    // Speed along his facing is what counts: a crate sent sideways or merely toppled would not
    // reach 5.
    EXPECT_GT(sky::Vec3::Dot(body->velocity(), at.forward()), 5.0f);
    EXPECT_EQ(Errors(), 0);
}

} // namespace
