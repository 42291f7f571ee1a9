/*
 * Places the game scene's shared services and reports which managers are present. AddGameServices
 * gives two managers roots of their own, where they wake at once, and puts its other components
 * under the caller's root, where they wake together with that root; the relation tables and hit
 * effects are filled in before then. AddPlayerManager is a separate call, since the player manager
 * needs the hero and the interface in place first. GameManagers only asks: it calls each manager's
 * accessor and turns a null or a throw into "not found".
 */
#include "content/game/GameServices.h"

#include "camera/CameraCollision.h"
#include "camera/CameraManager.h"
#include "camera/EffectManager.h"
#include "camera/UnderwaterEffect.h"
#include "character/EntityManager.h"
#include "character/LevelManager.h"
#include "character/PlayerDieManager.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "character/TargetManager.h"
#include "character/Tweener.h"
#include "city/FactionsManager.h"
#include "city/TrafficManager.h"
#include "combat/AmmoManager.h"
#include "combat/ComboManager.h"
#include "combat/ExplosionSFX.h"
#include "combat/HitEffects.h"
#include "combat/TraceSFX.h"
#include "combat/WeaponManager.h"
#include "controls/InputManager.h"
#include "foundation/BackgroundMusic.h"
#include "foundation/GameManager.h"
#include "foundation/MainThreadExecuter.h"
#include "foundation/PointSoundManager.h"
#include "foundation/PoolManager.h"
#include "foundation/QualityManager.h"
#include "foundation/RadioManager.h"
#include "foundation/SectorManager.h"
#include "foundation/StashManager.h"
#include "foundation/WaitingPanelController.h"
#include "frontend/AdsController.h"
#include "frontend/AdsManager.h"
#include "frontend/DangerIndicator.h"
#include "frontend/HelpfullAdsManager.h"
#include "frontend/InGameLogManager.h"
#include "frontend/MiniMap.h"
#include "frontend/UIDescriptor.h"
#include "frontend/UIGame.h"
#include "frontend/UIMarkManager.h"
#include "frontend/UniversalYesNoPanel.h"
#include "items/ItemsManager.h"
#include "items/PickUpManager.h"
#include "items/SalesManager.h"
#include "items/ShopManager.h"
#include "items/StuffManager.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/LayerMask.h"
#include "quests/CollectionPickUpsManager.h"
#include "quests/DialogManager.h"
#include "quests/GameEventManager.h"
#include "quests/MetroManager.h"
#include "quests/QwestTimerManager.h"

#include <functional>

using sky::SceneObject;

namespace content {

namespace {

// A root of its own for a manager that survives scene loads (keeping an object keeps its whole root).
template <class T> T* KeptManager(const char* name) {
    // No parent is given, so the object is a root. It is inactive while the component is added, so
    // T wakes at `SetActive(true)` and is awake when the function returns, even if the scene's own
    // root is still waiting to be activated.
    SceneObject* o = SceneObject::Create(name);
    o->SetActive(false);
    T* manager = o->AddComponent<T>();
    o->SetActive(true);
    return manager;
}

// Who the player starts friendly or hostile with, and how the city's factions stand to each other. Police
// are friends of civilians and of themselves, so hurting either is a crime.
void AuthorRelations(RelationManager& tables) {
    using F = Faction;
    using R = Relations;
    // A lower value is a worse start: Gang and BossMafia at -10 begin further down than Mafia at
    // -5. A new faction needs an entry here, or its start depends on how RelationManager treats a
    // missing one.
    tables.m_DefaultPlayerRaltions = {{F::Civilian, 0.0f}, {F::Gang, -10.0f},      {F::Police, 0.0f},
                                      {F::Military, 0.0f}, {F::Rednecks, -5.0f},   {F::Mafia, -5.0f},
                                      {F::Yakuza, -5.0f},  {F::Transformer, 0.0f}, {F::BossMafia, -10.0f}};
    // Each pair is listed in one order only, such as Police then Gang, with no mirrored entry.
    // Pairs left out, for example Gang with Yakuza or anyone with Transformer, get no relation
    // here, so their standing is up to RelationManager. Police must stay Friendly to Civilian and
    // to Police, because the crime rule above rests on those two rows.
    tables.m_DefaultNPCRelations = {
        {F::Police, F::Police, R::Friendly},   {F::Police, F::Civilian, R::Friendly},
        {F::Police, F::Military, R::Friendly}, {F::Military, F::Civilian, R::Friendly},
        {F::Police, F::Gang, R::Hostile},      {F::Police, F::Rednecks, R::Hostile},
        {F::Police, F::Mafia, R::Hostile},     {F::Police, F::Yakuza, R::Hostile},
        {F::Police, F::BossMafia, R::Hostile}, {F::Gang, F::Mafia, R::Hostile},
        {F::Mafia, F::Yakuza, R::Hostile},     {F::Mafia, F::BossMafia, R::Friendly},
        {F::Gang, F::Rednecks, R::Hostile},    {F::Military, F::Gang, R::Hostile},
    };
}

// A shared hit effect: the component on an object with one burst emitter below it.
template <class Effect>
Effect* HitEffectObject(SceneObject* parent, const char* name, const sky::Color& color) {
    // The emitter child is made before the effect component, so it is already in place when the
    // effect is added and when it wakes.
    SceneObject* o = SceneObject::Create(name, parent);
    SceneObject* burst = SceneObject::Create("Burst", o);
    auto* particles = burst->AddComponent<sky::ParticleSystem>();
    // These settings keep the emitter quiet by itself: it doesn't start on waking, doesn't loop
    // and has a rate of 0, so particles appear only when code asks for a burst.
    particles->playOnAwake = false;
    particles->loop = false;
    particles->rateOverTime = 0.0f;
    // Lifetime and speed together set the reach of a burst: 3 x 0.4 = 1.2 units of travel, gravity
    // not counted. Raising either one widens the effect.
    particles->startLifetime = 0.4f;
    particles->startSpeed = 3.0f;
    particles->startSize = 0.15f;
    particles->gravityModifier = 1.0f;
    particles->startColor = color;
    auto* effect = o->AddComponent<Effect>();
    return effect;
}

// Blood and sparks each exist twice, as a HitEffect and as an SFX, in the same colour. The two
// HitEffect components are handed their emitter list and an emit count here; the SFX ones and
// ExplosionSFX get only an object with a Burst child.
void AddHitEffects(SceneObject* root) {
    SceneObject* effects = SceneObject::Create("HitEffects", root);
    auto* blood = HitEffectObject<BloodHitEffect>(effects, "BloodHitEffect", {0.55f, 0.0f, 0.0f, 1.0f});
    // The `true` includes inactive objects: the tree is still inactive while it is authored, and a
    // search of active objects alone would put a null in the list.
    blood->m_Particles = {blood->sceneObject()->GetComponentInChildren<sky::ParticleSystem>(true)};
    blood->countEmit = 8;
    auto* sparks = HitEffectObject<SparksHitEffect>(effects, "SparksHitEffect", {1.0f, 0.85f, 0.4f, 1.0f});
    sparks->m_Particles = {sparks->sceneObject()->GetComponentInChildren<sky::ParticleSystem>(true)};
    sparks->countEmit = 6;
    HitEffectObject<BloodSFX>(effects, "BloodSFX", {0.55f, 0.0f, 0.0f, 1.0f});
    HitEffectObject<SparksSFX>(effects, "SparksSFX", {1.0f, 0.85f, 0.4f, 1.0f});
    SceneObject::Create("RTSProjector", effects)->AddComponent<RTSProjector>();
    // The shared blast: its sound, and one puff from its emitter where no effect template is given.
    HitEffectObject<ExplosionSFX>(effects, "ExplosionSFX", {1.0f, 0.55f, 0.1f, 1.0f});
}

// Whether `instance` answers with something; accessors that throw when nothing is registered count as no.
bool Answers(const std::function<const void*()>& instance) {
    // Accessors come in two kinds. Those that return a pointer say no with null; those that return
    // a reference can't, so their only way to say no is an exception, which is caught here.
    // Anything not derived from std::exception still gets out and would end the whole listing.
    try {
        return instance() != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

void AddGameServices(SceneObject* root) {
    // The counters come first: the level manager reads the level as it wakes.
    KeptManager<PlayerInfoManager>("PlayerInfoManager");
    KeptManager<MainThreadExecuter>("MainThreadExecuter");

    // With `root` inactive, as the header asks, these components wake when the caller activates
    // the root, not when they are added. By then PlayerInfoManager, activated above, is already
    // awake for LevelManager to read.
    SceneObject::Create("GameManager", root)->AddComponent<GameManager>();
    SceneObject::Create("LevelManager", root)->AddComponent<LevelManager>();
    EntityManager::Instance(); // the registry of this run, made before anything registers with it
    // m_RelationManager is dereferenced straight after the component is added, before
    // FactionsManager has woken, so it must already exist at that point. Filling the tables now
    // lets the manager wake with them.
    AuthorRelations(
        *SceneObject::Create("FactionsManager", root)->AddComponent<FactionsManager>()->m_RelationManager);

    SceneObject::Create("PlayerInteractionsManager", root)->AddComponent<PlayerInteractionsManager>();
    SceneObject::Create("TargetManager", root)->AddComponent<TargetManager>();
    AddHitEffects(root);
}

void AddPlayerManager(SceneObject* root) {
    SceneObject* o = SceneObject::Create("PlayerManager", root);
    // Read before the object is switched off, since afterwards the answer would be false in any
    // case. Under an active root the manager would otherwise wake inside AddComponent, before its
    // mask is set; switching off first moves the waking to the final SetActive.
    const bool awake = o->activeInHierarchy();
    o->SetActive(false);
    auto* players = o->AddComponent<PlayerManager>();
    // The hero's sight is blocked by the ground and the city's static pieces.
    players->PlayerSignlineMask =
        sky::LayerMask::GetMask("Default", "Terrain", "SimpleStaticObject", "ComplexStaticObject");
    if (awake) o->SetActive(true);
}

std::vector<ManagerPresence> GameManagers() {
    using Probe = std::pair<const char*, std::function<const void*()>>;
    // Each probe is a function, not a value, so that the accessor runs inside the try of Answers;
    // called while the array is built, one throw would lose the whole list. MetroManager is first
    // asked whether it exists, so its Instance runs only when there is one. The list is written by
    // hand: a new manager is reported only once it has a row here.
    const Probe probes[] = {
        {"CameraManager", [] { return CameraManager::Instance(); }},
        {"CameraCollision", [] { return CameraCollision::Instance(); }},
        {"EffectManager", [] { return EffectManager::Instance(); }},
        {"UnderwaterEffect", [] { return UnderwaterEffect::Instance(); }},
        {"InputManager", [] { return InputManager::Instance(); }},
        {"Tweener", [] { return Tweener::Instance(); }},
        {"PlayerInfoManager", [] { return PlayerInfoManager::Instance(); }},
        {"LevelManager", [] { return &LevelManager::Instance(); }},
        {"GameEventManager", [] { return &GameEventManager::Instance(); }},
        {"EntityManager", [] { return &EntityManager::Instance(); }},
        {"FactionsManager", [] { return &FactionsManager::Instance(); }},
        {"PlayerManager", [] { return PlayerManager::Find(); }},
        {"PlayerInteractionsManager", [] { return PlayerInteractionsManager::Find(); }},
        {"TargetManager", [] { return TargetManager::Instance(); }},
        {"PlayerDieManager", [] { return PlayerDieManager::Instance(); }},
        {"BloodHitEffect", [] { return BloodHitEffect::Instance(); }},
        {"SparksHitEffect", [] { return SparksHitEffect::Instance(); }},
        {"BloodSFX", [] { return BloodSFX::Instance(); }},
        {"SparksSFX", [] { return SparksSFX::Instance(); }},
        {"RTSProjector", [] { return RTSProjector::Instance(); }},
        {"ExplosionSFX", [] { return ExplosionSFX::Instance(); }},
        {"GameManager", [] { return GameManager::Instance(); }},
        {"MainThreadExecuter", [] { return MainThreadExecuter::Instance(); }},
        {"PoolManager", [] { return &PoolManager::Instance(); }},
        {"SectorManager", [] { return &SectorManager::Instance(); }},
        {"StashManager", [] { return StashManager::Instance(); }},
        {"TrafficManager", [] { return TrafficManager::Find(); }},
        {"PickUpManager", [] { return &PickUpManager::Instance(); }},
        {"ItemsManager", [] { return ItemsManager::Instance(); }},
        {"SalesManager", [] { return SalesManager::Instance(); }},
        {"StuffManager", [] { return StuffManager::Instance(); }},
        {"ShopManager", [] { return ShopManager::Instance(); }},
        {"CollectionPickUpsManager", [] { return CollectionPickUpsManager::Instance(); }},
        {"PointSoundManager", [] { return PointSoundManager::Instance(); }},
        {"RadioManager", [] { return RadioManager::Instance(); }},
        {"BackgroundMusic", [] { return BackgroundMusic::instance(); }},
        {"InGameLogManager", [] { return &InGameLogManager::Instance(); }},
        {"AdsController", [] { return UITemplate::AdsController::Instance(); }},
        {"AdsManager", [] { return AdsManager::CurrentInstance(); }},
        {"HelpfullAdsManager", [] { return Game::GlobalComponent::HelpfulAds::HelpfullAdsManager::Find(); }},
        {"QwestTimerManager", [] { return QwestTimerManager::Find(); }},
        {"DialogManager", [] { return Game::DialogSystem::DialogManager::Find(); }},
        {"UIGame", [] { return Game::UI::UIGame::Instance(); }},
        {"UniversalYesNoPanel", [] { return Game::UI::UniversalYesNoPanel::Instance(); }},
        {"UIMarkManager", [] { return UIMarkManager::Instance(); }},
        {"MiniMap", [] { return MiniMap::Instance(); }},
        {"DangerIndicator", [] { return DangerIndicator::Instance(); }},
        {"MetroManager", [] { return MetroManager::InstanceExists() ? &MetroManager::Instance() : nullptr; }},
        {"UIDescriptor", [] { return UIDescriptor::Instance(); }},
        {"QualityManager", [] { return &QualityManager::Instance(); }},
        {"WaitingPanelController", [] { return WaitingPanelController::Instance(); }},
        {"AmmoManager", [] { return AmmoManager::Instance(); }},
        {"WeaponManager", [] { return WeaponManager::Instance(); }},
        {"TraceSFX", [] { return TraceSFX::Instance(); }},
        {"ComboManager", [] { return ComboManager::Instance(); }},
    };
    std::vector<ManagerPresence> out;
    // One entry per probe, found or not, in the order of the table, so two reports can be compared
    // row by row.
    for (const auto& [name, instance] : probes)
        out.push_back({name, Answers(instance)});
    return out;
}

} // namespace content
