/*
 * Builds the combo system's scene objects: the manager with its on-screen meter, the effects that
 * combos trigger, and the burning areas. AddComboManager sets up the shared part once for a scene,
 * while AddWeaponCombos puts a separate controller and effects on a single weapon. Both create the
 * effect components first and then list them by reference in the controller's trigger table. Fire
 * comes in two forms: a template for a growing, short-lived area, and PlaceFire, which builds a
 * lasting one of fixed size straight into the scene.
 */
#include "content/combat/Combos.h"

#include "combat/BaseFX.h"
#include "combat/ComboEffects.h"
#include "combat/ComboManager.h"
#include "combat/EffectArea.h"
#include "combat/SpecialWeaponComboController.h"
#include "content/Content.h"
#include "content/scenes/SceneKit.h"
#include "platform/core/Engine.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace content {

using sky::SceneObject;

namespace {

sky::ParticleSystem* Particles(const char* name, SceneObject* parent, bool loop) {
    auto* p = SceneObject::Create(name, parent)->AddComponent<sky::ParticleSystem>();
    p->playOnAwake = false;
    p->loop = loop;
    // A looping system emits 20 particles a second that live 0.8 seconds, so about 16 are alive at
    // once, well under the cap of 64. A one-shot system has rate zero and emits nothing by itself;
    // its burst has to be asked for.
    p->rateOverTime = loop ? 20.0f : 0.0f;
    p->startLifetime = 0.8f;
    p->startSpeed = 1.0f;
    p->maxParticles = 64;
    return p;
}

// A glow around the hero while a combo effect runs, with a burst as it starts.
BaseComboVFX* ComboGlow(SceneObject* parent) {
    auto* fx = SceneObject::Create("ComboVFX", parent)->AddComponent<BaseComboVFX>();
    fx->ParticleEffects.emplace_back(Particles("Glow", fx->sceneObject(), true));
    fx->OneshotParticles.emplace_back(Particles("Burst", fx->sceneObject(), false));
    return fx;
}

// The component lands on the same object as the controller that lists it. A duration of 0 is
// passed for effects with no running time to set, such as the health and experience ones.
template <class T> T* Effect(SceneObject* o, float duration, int maxStacks) {
    auto* e = o->AddComponent<T>();
    e->EffectDuration = duration;
    e->MaxStacks = maxStacks;
    return e;
}

// Both kinds of fire take their mask from here, so a layer added to the list starts to burn in
// both.
int AreaLayers() {
    return sky::LayerMask::GetMask({"Character", "Player", "SmallDynamic"});
}

void BuildFireArea(SceneObject& o) {
    auto* sphere = o.AddComponent<sky::SphereCollider>();
    sphere->SetRadius(1.0f);
    auto* vfx = o.AddComponent<AreaVFX>();
    auto* flames = Particles("Flames", &o, true);
    vfx->EffectObjects.emplace_back(flames->sceneObject());
    // The visual effect and the damage area share one sphere, so the flames are spread over the
    // same space that hurts.
    vfx->SampleCollider = sphere;
    auto* area = o.AddComponent<DamageOverTimeArea>();
    area->TriggerCollider = sphere;
    area->AffectedLayers = AreaLayers();
    area->VisualEffects = vfx;
    area->EffectDuration = 6.0f;
    area->DamageType = DamageType::Instant;
    area->DamagePerTic = 25.0f;
    area->TicPeriod = 1.0f;
    area->MinRadius = 1.0f;
    // Growing from 1 to 3 at 1 per second takes 2 seconds, which leaves about 4 of the 6 seconds
    // at full size. At 25 damage a second, someone who stays inside throughout loses roughly 150
    // before any defence.
    area->MaxRadius = 3.0f;
    area->GrowPerSecond = 1.0f;
}

} // namespace

void AddComboManager(SceneObject* root, SceneObject* gameCanvas) {
    auto* managerObject = SceneObject::Create("ComboManager", root);
    auto* manager = managerObject->AddComponent<ComboManager>();

    auto* panel = Panel("ComboPanel", gameCanvas);
    panel->GetComponent<sky::RectTransform>()->SetAnchoredPosition({0.0f, 300.0f});
    manager->ComboPanel = panel;
    manager->ComboMeterText = Label("ComboMeterText", panel, "");
    auto* bar = sky::RectTransform::Create("ComboMeterSlider", panel);
    bar->SetSizeDelta({300.0f, 16.0f});
    bar->SetAnchoredPosition({0.0f, -40.0f});
    auto* slider = bar->sceneObject()->AddComponent<sky::Slider>();
    // The slider only displays the meter; left interactable, the player could drag it.
    slider->SetInteractable(false);
    manager->ComboMeterSlider = slider;

    // The overall combo's effects, whatever the weapon.
    auto* combos = SceneObject::Create("Combos", root);
    combos->AddComponent<CombosPlaceholder>();
    auto* overall = SceneObject::Create("OverallCombos", combos);
    auto* controller = overall->AddComponent<SpecialWeaponComboController>();
    // These effects belong to the hero's combo as a whole, so the controller must not be tied to a
    // weapon. The one in AddWeaponCombos keeps the component's default instead.
    controller->WeaponDependent = false;
    auto* speed = Effect<SpeedBurstCombo>(overall, 6.0f, 3);
    speed->MultAsStackCount = true;
    speed->VFX = ComboGlow(overall);
    auto* defence = Effect<DefenceBurstCombo>(overall, 6.0f, 1);
    // Init comes before the values are set, and its count matches the two damage types below.
    defence->DefencePerStack.Init(2);
    defence->DefencePerStack.SetValue(DamageType::Bullet, 0.2f);
    defence->DefencePerStack.SetValue(DamageType::MeleeHit, 0.2f);
    auto* immune = Effect<ImuneToFallCombo>(overall, 8.0f, 1);
    immune->CollisionInvul = true;
    immune->ExplosionInvul = true;
    // Each row pairs a trigger number with the effects it starts, in rising order: 3, 5, then 8. A
    // row may hold several effects, and each must already exist as a component because the row
    // stores only a reference.
    controller->comboEffectTriggers = {
        {3,
         {sky::Ref<BaseComboEffect>(Effect<HPRegenCombo>(overall, 0.0f, 1)),
          sky::Ref<BaseComboEffect>(speed)}},
        {5,
         {sky::Ref<BaseComboEffect>(Effect<ExperienceBurstCombo>(overall, 0.0f, 1)),
          sky::Ref<BaseComboEffect>(defence)}},
        {8, {sky::Ref<BaseComboEffect>(immune)}},
    };
}

void AddWeaponCombos(SceneObject& weapon) {
    auto* controller = weapon.AddComponent<SpecialWeaponComboController>();
    auto* damage = Effect<DamageBurstCombo>(&weapon, 5.0f, 5);
    damage->MultAsStackCount = true;
    // With at most five stacks, 10 percent each comes to 50 percent at the top.
    damage->DamagePercentPerStack = 10.0f;
    auto* rage = Effect<EnrageCombo>(&weapon, 5.0f, 1);
    rage->IsFinisher = true;
    rage->VFX = ComboGlow(&weapon);
    controller->comboEffectTriggers = {
        {2, {sky::Ref<BaseComboEffect>(damage)}},
        {10, {sky::Ref<BaseComboEffect>(rage)}},
    };
}

void PlaceFire(SceneObject* parent, const sky::Vector3& position) {
    auto* fire = SceneObject::Create("Fire", parent);
    // Authored before it wakes: a permanent area activates as it is enabled.
    fire->SetActive(false);
    fire->transform().SetPosition(position);
    auto* sphere = fire->AddComponent<sky::SphereCollider>();
    sphere->SetRadius(1.5f);
    auto* vfx = fire->AddComponent<AreaVFX>();
    vfx->EffectObjects.emplace_back(Particles("Flames", fire, true)->sceneObject());
    vfx->SampleCollider = sphere;
    // Zero here matches the zero on the area below, so the flames last as long as the damage does.
    vfx->EffectDuration = 0.0f;
    auto* area = fire->AddComponent<DamageOverTimeArea>();
    area->TriggerCollider = sphere;
    area->AffectedLayers = AreaLayers();
    area->VisualEffects = vfx;
    area->EffectDuration = 0.0f; // burns while it is there
    area->DamageType = DamageType::Instant;
    area->DamagePerTic = 10.0f;
    // Equal limits leave no room to grow, and they match the sphere's radius set above.
    area->MinRadius = area->MaxRadius = 1.5f;
    fire->SetActive(true);
}

} // namespace content

CONTENT_REGISTER {
    sky::Engine::RegisterTemplate(content::ComboTemplates::FireArea, content::BuildFireArea);
}
