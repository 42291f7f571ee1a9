/*
 * Plays one-shots through a single path: the lookups by type and by name go through PlayRow, and
 * these and the direct clip calls all end in PlaySound, which borrows a pooled object and
 * schedules its return. The base volume is cached in Awake and refreshed by the sound manager's
 * change event. The two animation scripts at the end reach the live manager through Instance and
 * do nothing without one.
 */
#include "foundation/PointSoundManager.h"

#include "foundation/PoolManager.h"
#include "foundation/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"

SceneInstance<PointSoundManager> PointSoundManager::instance;

PointSoundManager* PointSoundManager::Instance() {
    PointSoundManager* live = instance.Get();
    if (!live) sky::Log::Error("PointSoundManager is no initialized");
    return live;
}

void PointSoundManager::Awake() {
    instance.Register(this);
    auto& sound = SoundManager::instance();
    // Read once here because the event reports only later changes; a Volume of 0.5 with a game
    // sound value of 0.8 gives 0.4.
    m_currentVolume = sound.GetSoundValue() * Volume;
    // Only sounds started afterwards follow a change; a playing one-shot keeps its volume.
    sound.GameSoundChanged.Add(this, [this](float value) { m_currentVolume = Volume * value; });
}

void PointSoundManager::OnDestroy() {
    instance.Unregister(this);
}

void PointSoundManager::PlaySoundAtPoint(const sky::Vector3& position, TypeOfSound type) {
    // Collects pointers into AudioClips, which stay valid because the table is not changed before
    // the row is played.
    std::vector<const AudioClipConfig*> rows;
    for (const auto& row : AudioClips)
        if (row.type == type) rows.push_back(&row);
    if (rows.empty()) {
        sky::Log::Error("Wrong type");
        return;
    }
    PlayRow(*rows[static_cast<size_t>(sky::Random::Range(0, static_cast<int>(rows.size())))], position);
}

void PointSoundManager::PlaySoundAtPoint(const sky::Vector3& position, const std::string& name) {
    for (const auto& row : AudioClips) {
        if (row.name != name) continue;
        // Stops at the first row of that name, so a later row with the same name is not tried, and
        // the error below is logged.
        if (!row.clip) break;
        PlayRow(row, position);
        return;
    }
    sky::Log::Error("Wrong sound name");
}

void PointSoundManager::PlaySoundAtPoint(const sky::Vector3& position, std::shared_ptr<sky::AudioClip> clip,
                                         float soundVolume) {
    PlaySound(std::move(clip), position, m_currentVolume * soundVolume);
}

void PointSoundManager::PlayCustomClipAtPoint(const sky::Vector3& position,
                                              std::shared_ptr<sky::AudioClip> clip,
                                              const std::string& specificPointSound) {
    PlaySound(std::move(clip), position, m_currentVolume, specificPointSound);
}

void PointSoundManager::Play3DSoundOnPoint(const sky::Vector3& position,
                                           std::shared_ptr<sky::AudioClip> clip) {
    // If the 3D template name is empty, PlaySound falls back to `pointSound`.
    PlaySound(std::move(clip), position, m_currentVolume, SamplePointSound3D);
}

void PointSoundManager::PlayRow(const AudioClipConfig& row, const sky::Vector3& position) {
    // The row's volume scales the current one: 0.4 with a row at 0.5 plays at 0.2.
    PlaySound(row.clip, position, m_currentVolume * row.volume, row.specificPointSound);
}

// `volume` is used as given, so callers must already have multiplied in the current volume.
void PointSoundManager::PlaySound(std::shared_ptr<sky::AudioClip> clip, const sky::Vector3& position,
                                  float volume, const std::string& specificPointSound) {
    // Checked before anything is taken from the pool, since the clip's length is needed to
    // schedule the return.
    if (!clip) return;
    const std::string& templateName = specificPointSound.empty() ? pointSound : specificPointSound;
    auto& pool = PoolManager::Instance();
    sky::SceneObject* o = pool.GetFromPool(templateName, position, sky::Quat::Identity());
    if (!o) return;
    if (auto* source = o->GetComponent<sky::AudioSource>()) {
        // A pooled object may still carry the clip and volume of its last use, so both are set
        // before Play.
        source->clip = clip;
        source->volume = volume;
        source->Play();
    }
    // The pool's lease keeps this return from reaching a later take of the same object.
    pool.ReturnToPoolWithDelay(o, clip->length());
}

void PlaySoundOnAnimation::OnStateEnter(sky::Animator& animator, const sky::AnimStateInfo&, int) {
    // Passes the current volume itself because PlaySound does not apply it.
    if (auto* manager = PointSoundManager::Instance())
        manager->PlaySound(sound, animator.transform().position(), manager->currentVolume());
}

void PlaySoundTypeOnAnimation::OnStateEnter(sky::Animator& animator, const sky::AnimStateInfo&, int) {
    if (auto* manager = PointSoundManager::Instance())
        manager->PlaySoundAtPoint(animator.transform().position(), soundType);
}
