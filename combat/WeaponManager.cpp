/*
 * Shows the shared effects of a shot and closes the weapon-choice panel. StartShootSFX picks an
 * emitter by flash kind and moves it to the muzzle for one burst, so guns of the same kind share
 * it. Traces go on to the shared TraceSFX. A missing emitter or trace drops the effect and nothing
 * else.
 */
#include "combat/WeaponManager.h"

#include "combat/TraceSFX.h"
#include "foundation/GameplayUtils.h"
#include "frontend/UIGame.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/ParticleSystem.h"

void GunSFX::Awake() {
    // Cleared first so that a repeated Awake does not list a particle system twice, which would
    // double its particles.
    emmiters.clear();
    for (sky::ParticleSystem* p : sceneObject()->GetComponentsInChildren<sky::ParticleSystem>(true))
        emmiters.emplace_back(p);
}

void GunSFX::Emit(const sky::Vector3& pos, const sky::Vector3& direction) {
    transform().SetPosition(pos);
    // A zero vector gives no facing, so the emitter keeps its previous rotation.
    if (sky::Vec3::SqrMagnitude(direction) > 0.0f)
        transform().SetRotation(sky::Quat::LookRotation(direction));
    for (auto& e : emmiters)
        if (sky::ParticleSystem* p = e.Get()) p->Emit(1);
}

GunSFX* WeaponManager::GetShotSFX(ShotSFXType type) const {
    switch (type) {
    case ShotSFXType::AlternativeLaser:
        return AlternativeLaserShotSfx.Get();
    case ShotSFXType::Laser:
        return LaserShotSfx.Get();
    default:
        return GunShotSfx.Get();
    }
}

void WeaponManager::StartShootSFX(const sky::Transform& parent, ShotSFXType type) {
    if (GunSFX* flash = GetShotSFX(type)) flash->Emit(parent.position(), parent.forward());
}

void WeaponManager::StartTraceSfx(const sky::Transform& parent, const std::string&,
                                  const sky::Vector3& shootDirection, float) {
    if (TraceSFX* trace = TraceSFX::Instance()) trace->Emit(parent.position(), shootDirection);
}

void WeaponManager::ResetShootSFX() {
    // Emitters that are unset or already destroyed are skipped.
    for (const auto* flash : {&GunShotSfx, &LaserShotSfx, &AlternativeLaserShotSfx})
        if (GunSFX* f = flash->Get()) f->sceneObject()->SetParent(sceneObject(), true);
}

void WeaponManager::CloseWeaponPanel() {
    if (sky::SceneObject* panel = chooseWeaponPanel.Get()) panel->SetActive(false);
    // The interface root resumes the game when there is one; without it the game is resumed
    // directly, so closing the panel does not leave it paused.
    if (Game::UI::UIGame* root = Game::UI::UIGame::Instance())
        root->Resume();
    else
        GameplayUtils::ResumeGame();
}
