// The city's people as authored content: four kinds of civilians and the guard, each a humanoid body with
// the NPC shell, its status and ragdoll, its voice and water sensor; the controllers they run (with the
// obstacle sensor and the animation state machine each brings); the ragdoll body and its get-up object;
// and the pick-ups dead people drop.

#include "character/CharacterWaterSensor.h"
#include "city/BaseNPC.h"
#include "city/BodyPartDamageReciever.h"
#include "city/DummyNPCSensor.h"
#include "city/ForceGetOutReset.h"
#include "city/HumanoidNPC.h"
#include "city/HumanoidStatusNPC.h"
#include "city/NPCMeleeHitAssistant.h"
#include "city/NPCSensor.h"
#include "city/NPCShootingAssistant.h"
#include "city/PedestrianHumanoidController.h"
#include "city/SmartHumanoidAnimationController.h"
#include "city/SmartHumanoidController.h"
#include "city/SmartHumanoidWeaponController.h"
#include "city/SpecificNPCLinks.h"
#include "city/TalkingObject.h"
#include "content/Content.h"
#include "content/character/Hero.h"
#include "content/city/CityBuilder.h"
#include "content/combat/Weapons.h"
#include "content/ui/Hud.h"
#include "items/PickUpKinds.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"

#include <memory>
#include <string>

using sky::SceneObject;
using sky::Vector3;
using ControllerType = BaseNPC::NPCControllerType;

namespace content {

namespace {

// Root-motion speed of the people's walk clip, metres per second.
constexpr float WalkSpeed = 1.4f;

// The quiet controllers' state machine: standing, walking on "Walk", and the forced get-out of a driver
// pulled from his seat on "ForceGet".
std::shared_ptr<sky::AnimatorController> PeopleController() {
    sky::AnimatorControllerBuilder b("PeopleQuiet");
    // Transitions below name these parameters as strings, so a renamed parameter must be renamed
    // in its conditions and wherever a controller sets it.
    b.Bool("Walk").Bool("ForceGet");
    b.Layer("Base");
    b.State("Idle", sky::AnimationClip::Create("Idle", 2.0f, true));
    auto walk = sky::AnimationClip::Create("Walk", 1.1f, true);
    // The speed belongs to the clip, not to the state: 1.4 m/s over a 1.1 s loop carries the body
    // about 1.54 m per cycle.
    walk->SetRootMotion({0, 0, WalkSpeed});
    b.State("Walk", walk);
    b.Transition("Idle", "Walk").If("Walk").Duration(0.15f);
    b.Transition("Walk", "Idle").IfNot("Walk").Duration(0.15f);
    b.State("ForceGetOut", sky::AnimationClip::Create("ForceGetOut", 1.5f, false)).Script<ForceGetOutReset>();
    // Entry is from any state, so a walking driver is caught as well as a standing one. ForceGet
    // is a bool, not a trigger: it has to be false again once the clip is over, or the entry
    // condition still holds.
    b.AnyState("ForceGetOut").If("ForceGet").Duration(0.1f);
    // No condition here, just the exit time: the 1.5 s clip does not loop, so it plays through
    // once and then hands over to Idle.
    b.Transition("ForceGetOut", "Idle").ExitTime(1.0f).Duration(0.1f);
    return b.Build();
}

// Makes a looping clip with a constant root velocity in the body's own axes, +z forward and +x
// right. Blend states mix these clips, so the ground speed blends along with the pose.
std::shared_ptr<sky::AnimationClip> Moving(const char* name, float length, const Vector3& velocity) {
    auto clip = sky::AnimationClip::Create(name, length, true);
    clip->SetRootMotion(velocity);
    return clip;
}

// The combat state machine: the legs walk, run and sprint on "Forward", and while aiming ("Strafe") step
// forward or sideways ("StrafeDir"); the arms shoot, reload and swing on a layer above. Every clip's root
// motion is what moves the body on the ground.
std::shared_ptr<sky::AnimatorController> CombatController() {
    sky::AnimatorControllerBuilder b("PeopleCombat");
    b.Float("Forward")
        .Float("Turn")
        .Bool("OnGround", true)
        .Bool("Strafe")
        .Float("StrafeDir")
        .Bool("IsMoving");
    // Melee starts at -2 so that the swing's test for a value above -0.5 fails until an attack is
    // chosen.
    b.Bool("DoMelee").Int("Melee", -2).Int("MeleeWeaponType").Bool("DoSmash");
    // ShootSpeed starts at 1 because the Shoot state multiplies its playback by it; a start of 0
    // would freeze the arms in the first frame.
    b.Int("RangedWeaponType", -1)
        .Bool("RangedWeaponShoot")
        .Bool("RangedWeaponRecharge")
        .Float("ShootSpeed", 1.0f);
    b.Bool("ForceGet").Trigger("StartInCar").Bool("DeadInCar").Int("VehicleType");

    const auto idle = sky::AnimationClip::Create("Idle", 2.0f, true);
    const auto aimIdle = sky::AnimationClip::Create("AimIdle", 1.0f, true);
    b.Layer("Base").IKPass();
    // The thresholds are values of "Forward", not speeds: 0.5 gives 1.4 m/s, 1 gives 3.5 m/s and
    // 2.5 gives 6 m/s. With linear blending, 0.75 lies halfway between walk and run, about 2.45
    // m/s. Code that wants a given speed has to go through this table.
    b.BlendState("Locomotion", "Forward",
                 {{0.0f, idle},
                  {0.5f, Moving("Walk", 1.1f, {0, 0, WalkSpeed})},
                  {1.0f, Moving("Run", 0.7f, {0, 0, 3.5f})},
                  {2.5f, Moving("Sprint", 0.6f, {0, 0, 6.0f})}})
        .Default();
    // Aiming tops out at 3 m/s at "Forward" 1, slower than the plain run at the same value, and
    // has no sprint entry.
    b.BlendState("AimMove", "Forward", {{0.0f, aimIdle}, {1.0f, Moving("AimRun", 0.7f, {0, 0, 3.0f})}});
    // The sign of "StrafeDir" picks the side: -1 moves along -x at 2.5 m/s, +1 along +x. The
    // middle entry is the same aiming idle clip as AimMove's, so the two states meet in one pose.
    b.BlendState("AimStrafe", "StrafeDir",
                 {{-1.0f, Moving("StrafeLeft", 0.8f, {-2.5f, 0, 0})},
                  {0.0f, aimIdle},
                  {1.0f, Moving("StrafeRight", 0.8f, {2.5f, 0, 0})}});
    b.State("Airborne", sky::AnimationClip::Create("Fall", 1.0f, true));
    // Values of "StrafeDir" between -0.1 and 0.1 count as no sidestep. This band and the tests for
    // AimStrafe must use the same limits, or both states could claim one value and flicker.
    b.Transition("Locomotion", "AimMove")
        .If("Strafe")
        .Less("StrafeDir", 0.1f)
        .Greater("StrafeDir", -0.1f)
        .Duration(0.1f);
    for (const char* from : {"Locomotion", "AimMove"}) {
        // Conditions on one transition must hold together, so "beyond 0.1 to either side" takes
        // two transitions, one per sign.
        b.Transition(from, "AimStrafe").If("Strafe").Greater("StrafeDir", 0.1f).Duration(0.1f);
        b.Transition(from, "AimStrafe").If("Strafe").Less("StrafeDir", -0.1f).Duration(0.1f);
    }
    b.Transition("AimStrafe", "AimMove")
        .If("Strafe")
        .Less("StrafeDir", 0.1f)
        .Greater("StrafeDir", -0.1f)
        .Duration(0.1f);
    // Dropping "Strafe" leads back to Locomotion from both aiming states, whatever "StrafeDir"
    // still holds.
    for (const char* from : {"AimMove", "AimStrafe"})
        b.Transition(from, "Locomotion").IfNot("Strafe").Duration(0.15f);
    // The two get-out states are left out on purpose of the list: their clips play to the end even
    // if the body is not on the ground meanwhile.
    for (const char* from : {"Locomotion", "AimMove", "AimStrafe"})
        b.Transition(from, "Airborne").IfNot("OnGround").Duration(0.1f);
    // Landing goes through Locomotion even for someone who is aiming; the "Strafe" transitions
    // then take him back to an aiming state.
    b.Transition("Airborne", "Locomotion").If("OnGround").Duration(0.1f);
    b.State("ForceGetOut", sky::AnimationClip::Create("ForceGetOut", 1.5f, false)).Script<ForceGetOutReset>();
    b.AnyState("ForceGetOut").If("ForceGet").Duration(0.1f);
    b.Transition("ForceGetOut", "Locomotion").ExitTime(1.0f).Duration(0.1f);
    b.State("GetOutOfCar", sky::AnimationClip::Create("GetOutOfCar", 1.2f, false));
    // The ForceGet test keeps the two exits apart: when both parameters are set, the forced
    // get-out wins and this ordinary one is not taken.
    b.AnyState("GetOutOfCar").If("StartInCar").IfNot("ForceGet").Duration(0.1f);
    b.Transition("GetOutOfCar", "Locomotion").ExitTime(1.0f).Duration(0.1f);

    b.Layer("Arms");
    // A state without a clip, so while the arms have nothing to do the pose of the base layer
    // shows through.
    b.State("Empty").Default();
    // The clip is one second long, so "ShootSpeed" reads directly as passes per second: 2 gives a
    // pass every half second.
    b.State("Shoot", sky::AnimationClip::Create("Shoot", 1.0f, true))
        .SpeedParameter("ShootSpeed")
        .Script<NPCShootingAssistant>();
    b.State("Reload", sky::AnimationClip::Create("Reload", 1.0f, true));
    b.State("MeleeHit", sky::AnimationClip::Create("MeleeSwing", 0.6f, false)).Script<NPCMeleeHitAssistant>();
    b.Transition("Empty", "Shoot").If("RangedWeaponShoot").Duration(0.05f);
    // The way out tests "Strafe", not "RangedWeaponShoot": the arms stay in the shooting state
    // between shots and come down when the aim ends.
    b.Transition("Shoot", "Empty").IfNot("Strafe").Duration(0.1f);
    for (const char* from : {"Empty", "Shoot"})
        b.Transition(from, "Reload").If("RangedWeaponRecharge").Duration(0.1f);
    // Reload loops for as long as its flag is up, so the weapon sets the duration and not the
    // clip. It returns to Empty, from where a raised shoot flag starts Shoot again.
    b.Transition("Reload", "Empty").IfNot("RangedWeaponRecharge").Duration(0.1f);
    // A swing starts from Empty alone, so arms that are shooting or reloading have to finish
    // first. "Melee" at its initial -2 blocks it; 0 or more lets it through.
    b.Transition("Empty", "MeleeHit").If("DoMelee").Greater("Melee", -0.5f).Duration(0.05f);
    b.Transition("MeleeHit", "Empty").ExitTime(1.0f).Duration(0.05f);
    return b.Build();
}

// Built on the first call and then shared by the people's animators and the quiet controllers'
// carriers. A change to the returned graph would reach them all.
const std::shared_ptr<sky::AnimatorController>& QuietStates() {
    static const auto states = PeopleController();
    return states;
}

// The combat counterpart, built when a smart controller is first made and shared in the same way.
const std::shared_ptr<sky::AnimatorController>& CombatStates() {
    static const auto states = CombatController();
    return states;
}

// A weapon case: the weapons ride in the right hand; the left hand's placeholder waits for two-handed ones.
void BuildWeaponCase(SceneObject& o, std::initializer_list<const char*> weapons) {
    // Creates both hand placeholders, then hangs an instance of each listed template under the
    // right one, in list order and at its origin. Those templates must be registered before a case
    // is built.
    auto* weaponCase = o.AddComponent<WeaponForSmartHumanoidNPC>();
    SceneObject* right = SceneObject::Create("RightHandWeaponPlaceholder", &o);
    weaponCase->RightHandWeaponPlaceholder = right;
    weaponCase->LeftHandWeaponPlaceholder = SceneObject::Create("LeftHandWeaponPlaceholder", &o);
    for (const char* weapon : weapons)
        sky::Instantiate(weapon, Vector3(0.0f), sky::Quat::Identity(), right)->SetName(weapon);
}

// The state machine a controller brings, on a switched-off animator of its own.
void BringStates(BaseControllerNPC& controller, const std::shared_ptr<sky::AnimatorController>& states) {
    auto* carrier = controller.sceneObject()->AddComponent<sky::Animator>(states);
    // The carrier just holds the state machine for the controller to hand over. Left on, it would
    // run the same states beside the body's own animator.
    carrier->SetEnabled(false);
    controller.AnimatorWithController = carrier;
}

// A quiet controller stops for anything in the box ahead of its chest.
template <class Controller> void BuildQuietController(SceneObject& o) {
    // Works for a controller type that derives from BaseControllerNPC and has the stopping
    // distance, rotation speed and obstacle sensor set here.
    auto* controller = o.AddComponent<Controller>();
    controller->StoppingDistance = 1.0f;
    controller->RotateSpeed = 3.0f;
    BringStates(*controller, QuietStates());
    SceneObject* sensor = SceneObject::Create("ObstacleSensor", &o);
    sensor->SetLayer(sky::LayerMask::NameToLayer("CollisionSensor"));
    auto* box = sensor->AddComponent<sky::BoxCollider>();
    // With the size below, the box spans z 0.4 to 1.1 and y 0.6 to 1.6. Its near face stays clear
    // of the person's own capsule, whose radius is 0.33 m at the largest scale used, 1.1, and low
    // things such as kerbs pass beneath it.
    box->SetCenter({0, 1.1f, 0.75f});
    box->SetSize({0.6f, 1.0f, 0.7f});
    box->SetTrigger(true);
    controller->ObstacleSensor = sensor->AddComponent<DummyNPCSensor>();
}

// Clip names are the voice stem, the kind and a number from 1, as in "OfficeGreeting1" to
// "OfficeGreeting3". A new voice needs clips for the four kinds in these counts. With `guard` set,
// the greeting's figure halves and the attack's rises from 0.4 to 0.9.
std::vector<TalkingObject::Phrase> Phrases(const char* voice, bool guard) {
    auto clips = [voice](const char* kind, int count, float length) {
        std::vector<std::shared_ptr<sky::AudioClip>> out;
        for (int i = 1; i <= count; ++i)
            out.push_back(sky::AudioClip::Create(std::string(voice) + kind + std::to_string(i), length));
        return out;
    };
    using T = TalkingObject::PhraseType;
    return {{T::Greeting, clips("Greeting", 3, 1.2f), guard ? 0.3f : 0.6f},
            {T::Alarm, clips("Alarm", 2, 1.0f), 0.8f},
            {T::RunOut, clips("RunOut", 2, 1.4f), 0.7f},
            {T::Attack, clips("Attack", 2, 0.9f), guard ? 0.9f : 0.4f}};
}

// Compares the text of the name, not the pointer. A name without a branch gets the office worker,
// so a civilian added to the list in the header needs a branch here too.
const CityPerson& Person(const char* name) {
    // Values follow the field order of CityPerson, so a field inserted in the middle shifts them.
    // The weapons field is left at its default, which makes these four unarmed.
    static const CityPerson office{Faction::Civilian, 1.0f, 100.0f, 1, 2.0f, true, "Office"};
    static const CityPerson tourist{Faction::Civilian, 0.95f, 100.0f, 0, 3.0f, true, "Tourist"};
    static const CityPerson jogger{Faction::Civilian, 1.05f, 120.0f, 1, 4.0f, true, "Jogger"};
    static const CityPerson elder{Faction::Civilian, 0.9f, 60.0f, 0, 1.0f, true, "Elder"};
    const std::string n = name;
    if (n == CityTemplates::Civilian::Tourist) return tourist;
    if (n == CityTemplates::Civilian::Jogger) return jogger;
    if (n == CityTemplates::Civilian::Elder) return elder;
    return office;
}

} // namespace

// Works from the inside out: body and model first, then the sensors and links, then the status,
// and the NPC shell last, because each later part stores pointers to earlier ones.
void BuildCityNpc(SceneObject& o, const CityPerson& person) {
    const int character = sky::LayerMask::NameToLayer("Character");
    o.SetLayer(character);
    auto* body = o.AddComponent<sky::RigidBody>();
    body->SetMass(70.0f);
    // Collisions can push the body but not tip it over; turning is left to the controllers.
    body->SetConstraints(sky::RigidbodyConstraints::FreezeRotation);
    // Everyone starts on the quiet states; the combat states come with the smart controller's
    // carrier.
    auto* animator = o.AddComponent<sky::Animator>(QuietStates());
    auto* voice = o.AddComponent<sky::AudioSource>();
    voice->playOnAwake = false;
    voice->spatialBlend = 1.0f;

    // The model carries the rig, the capsule and the head's hit box; a ragdoll copies its pose.
    SceneObject* model = SceneObject::Create("Model", &o);
    model->SetLayer(character);
    // The scale sits on the model, so the rig, capsule and head sphere shrink or grow together:
    // the elder's 1.55 m capsule becomes about 1.4 m at 0.9. Children of the root, such as the
    // water sensor, keep their size.
    model->transform().SetLocalScale(Vector3(person.height));
    AddHumanRig(model);
    auto* capsule = model->AddComponent<sky::CapsuleCollider>();
    capsule->SetHeight(1.55f);
    capsule->SetRadius(0.3f);
    // Half the capsule's height, which puts its lower end at the feet; change the two together.
    capsule->SetCenter({0, 0.775f, 0});
    // The bones exist only once the rig has been added, so the lookups by name have to come after
    // it.
    SceneObject* head = model->FindDeep("head");
    auto* headBox = head->AddComponent<sky::SphereCollider>();
    headBox->SetRadius(0.12f);
    headBox->SetCenter({0, 0.1f, 0});

    SceneObject* water = SceneObject::Create("WaterSensor", &o);
    water->SetLayer(character);
    // Raised by its own radius, the sphere reaches from the ground to 0.4 m, about knee height.
    water->transform().SetLocalPosition({0, 0.2f, 0});
    auto* waterTrigger = water->AddComponent<sky::SphereCollider>();
    waterTrigger->SetRadius(0.2f);
    waterTrigger->SetTrigger(true);
    auto* waterSensor = water->AddComponent<CharacterWaterSensor>();

    auto* links = o.AddComponent<SpecificNPCLinks>();
    links->Hips = model->FindDeep("hips");
    links->Head = head;
    links->LeftHand = model->FindDeep("hand.L");
    links->RightHand = model->FindDeep("hand.R");
    links->ModelColliders = {capsule, headBox};
    // An unchecked cast: the temperament has to be one of the values 0 to 2 listed at its field.
    links->SmartActionType = static_cast<ActionType>(person.temperament);
    links->SmartSprintTime = person.sprintTime;
    // Just the template's name is passed on; no weapon is created while the person is built.
    links->UsingWeapons = person.weapons;

    auto* talking = o.AddComponent<TalkingObject>();
    // Anyone who is not a civilian gets the guard's figures, police officers included.
    talking->Phrases = Phrases(person.voice, person.faction != Faction::Civilian);

    auto* status = o.AddComponent<HumanoidStatusNPC>();
    status->Faction = person.faction;
    status->Health->Setup(person.health, person.health);
    status->MainCollider = capsule;
    // The offset is set on the unscaled root, so the height is multiplied in by hand: 1.17 m for
    // the elder, 1.43 m for the gang member with the bat.
    status->SetNPCShootVectorOffset({0, 1.3f * person.height, 0});
    status->WaterSensor = waterSensor;
    status->Ragdoll = CityTemplates::NpcRagdoll;
    status->RagdollWakeUper = CityTemplates::NpcWakeUper;
    status->RagdollDestroyTime = 10.0f;
    auto* headHits = head->AddComponent<BodyPartDamageReciever>();
    headHits->RerouteEntity = status;
    // The faction is copied into the status and both receivers. A later change of side has to
    // update all three.
    headHits->Faction = person.faction;
    // Set for the head alone; the body's receiver keeps the default.
    headHits->DamageCounter = 2.0f;
    // The body's capsule lies on the model, so shots and blows that find it reach the person too.
    auto* bodyHits = model->AddComponent<BodyPartDamageReciever>();
    bodyHits->RerouteEntity = status;
    bodyHits->Faction = person.faction;

    auto* npc = o.AddComponent<HumanoidNPC>();
    // The smart controller is listed for civilians too, since they also react to a fight; the
    // sidewalk one is added just for those who walk there.
    npc->Controllers = {{ControllerType::Simple, CityTemplates::SimpleController},
                        {ControllerType::Smart, CityTemplates::SmartController}};
    if (person.walksSidewalks)
        npc->Controllers.push_back({ControllerType::Pedestrian, CityTemplates::PedestrianController});
    npc->QuietControllerType = ControllerType::Simple;
    npc->NPCRigidbody = body;
    npc->NPCAnimator = animator;
    npc->RootModel = model;
    npc->SpecificNpcLinks = links;
    npc->StatusNpc = status;
    npc->NPCPhrases = talking;
    npc->WaterSensor = waterSensor;
}

// Registers builders by name and makes no people yet. The builders refer to one another by
// template name, so their order here does not matter as long as all are registered before the
// first person is placed.
CONTENT_REGISTER {
    for (const char* civilian : CityTemplates::Civilian::All)
        sky::Engine::RegisterTemplate(civilian,
                                      [civilian](SceneObject& o) { BuildCityNpc(o, Person(civilian)); });
    // The armed people: gang members with a pistol, a rifle or a bat, and police officers.
    const struct {
        const char* name;
        CityPerson person;
    } armed[] = {
        {CityTemplates::Guard,
         {Faction::Gang, 1.05f, 150.0f, 2, 2.0f, false, "Guard", CityTemplates::WeaponCase::Pistol}},
        {CityTemplates::Gang::Rifle,
         {Faction::Gang, 1.0f, 150.0f, 2, 2.0f, false, "Guard", CityTemplates::WeaponCase::Rifle}},
        {CityTemplates::Gang::Bat,
         {Faction::Gang, 1.1f, 170.0f, 2, 3.0f, false, "Guard", CityTemplates::WeaponCase::Bat}},
        {CityTemplates::Police,
         {Faction::Police, 1.0f, 150.0f, 1, 2.0f, false, "Police", CityTemplates::WeaponCase::Pistol}},
    };
    for (const auto& a : armed)
        sky::Engine::RegisterTemplate(a.name, [person = a.person](SceneObject& o) {
            // `person` is the lambda's own copy, because the table it came from is local to the
            // registration and gone by the time a template is built.
            BuildCityNpc(o, person);
            // Needs the status that the call above has just added. Civilians are registered
            // without a bar.
            AddWorldStatBar(&o, o.GetComponent<HumanoidStatusNPC>(), 2.3f);
        });
    sky::Engine::RegisterTemplate(CityTemplates::WeaponCase::Pistol, [](SceneObject& o) {
        // Fists ride along as a second weapon here and in the rifle case; the bat case holds the
        // bat alone.
        BuildWeaponCase(o, {WeaponTemplates::NpcPistol, WeaponTemplates::NpcFists});
    });
    sky::Engine::RegisterTemplate(CityTemplates::WeaponCase::Rifle, [](SceneObject& o) {
        BuildWeaponCase(o, {WeaponTemplates::NpcRifle, WeaponTemplates::NpcFists});
    });
    sky::Engine::RegisterTemplate(CityTemplates::WeaponCase::Bat,
                                  [](SceneObject& o) { BuildWeaponCase(o, {WeaponTemplates::NpcBat}); });

    sky::Engine::RegisterTemplate(CityTemplates::SimpleController,
                                  BuildQuietController<SimpleHumanoidController>);
    sky::Engine::RegisterTemplate(CityTemplates::PedestrianController,
                                  BuildQuietController<PedestrianHumanoidController>);
    sky::Engine::RegisterTemplate(CityTemplates::SmartController, [](SceneObject& o) {
        auto* smart = o.AddComponent<SmartHumanoidController>();
        BringStates(*smart, CombatStates());
        auto* motor = o.AddComponent<SmartHumanoidAnimationController>();
        // Layers that count as ground. "Character" is absent, so standing on another person does
        // not count as being on the ground.
        motor->GroundLayerMask = sky::LayerMask::GetMask("Default", "Terrain", "SimpleStaticObject",
                                                         "ComplexStaticObject", "BigDynamic", "SmallDynamic");
        motor->LookAtWeights = {1.0f, 0.2f, 1.0f, 0.0f, 0.5f};
        smart->AnimationController = motor;
        SceneObject* hands = SceneObject::Create("Weapons", &o);
        auto* weapons = hands->AddComponent<SmartHumanoidWeaponController>();
        // A source of its own, so weapon sounds do not share the one on the person's root that is
        // made for the voice.
        auto* audio = hands->AddComponent<sky::AudioSource>();
        audio->playOnAwake = false;
        audio->spatialBlend = 1.0f;
        weapons->WeaponAudio = audio;
        smart->WeaponController = weapons;
        // The agent only plans and steers: the NPC's own body does the walking.
        smart->NavMeshAgent = AddSteeringAgent(o);
        // What comes within 15 m is seen; three boxes tell which ways are blocked.
        const int sensorLayer = sky::LayerMask::NameToLayer("CollisionSensor");
        // A separate child for each sensor keeps its trigger apart from the others, so each script
        // hears about its own volume.
        SceneObject* sight = SceneObject::Create("Sight", &o);
        sight->SetLayer(sensorLayer);
        auto* sphere = sight->AddComponent<sky::SphereCollider>();
        sphere->SetRadius(15.0f);
        sphere->SetCenter({0, 1.0f, 0});
        sphere->SetTrigger(true);
        sight->AddComponent<NPCSensor>()->SmartNpcController = smart;
        const struct {
            const char* name;
            HumanoidSensorType type;
            sky::Vector3 center;
        } sides[] = {{"FrontSensor", HumanoidSensorType::Front, {0, 1.0f, 0.8f}},
                     {"RightSensor", HumanoidSensorType::Right, {0.6f, 1.0f, 0.3f}},
                     {"LeftSensor", HumanoidSensorType::Left, {-0.6f, 1.0f, 0.3f}}};
        for (const auto& side : sides) {
            SceneObject* box = SceneObject::Create(side.name, &o);
            box->SetLayer(sensorLayer);
            auto* volume = box->AddComponent<sky::BoxCollider>();
            // With the size below, the front box covers z 0.55 to 1.05 and the right one x 0.35 to
            // 0.85, the left being its mirror image. They begin just outside the widest capsule,
            // 0.33 m, so wider people would need them moved out.
            volume->SetCenter(side.center);
            volume->SetSize({0.5f, 1.0f, 0.5f});
            volume->SetTrigger(true);
            auto* trigger = box->AddComponent<SmartHumanoidCollisionTrigger>();
            trigger->SensorType = side.type;
            trigger->HumanoidController = smart;
        }
    });

    sky::Engine::RegisterTemplate(CityTemplates::NpcRagdoll, BuildHumanRagdoll);
    sky::Engine::RegisterTemplate(CityTemplates::NpcWakeUper, BuildHumanWakeUper);
}

} // namespace content
