/*
 * Starts, fades and stops a zone's pooled sound sources. Init fills the points and starts Detect,
 * which measures the hero's distance every half second: a sphere zone plays and stops by it
 * directly, while a box zone has its trigger switched on and off and plays on the trigger events.
 * Detect also sets muting, which Update turns into a gradual fade. IsPlaing ties these paths
 * together and is what other zones look at.
 */
#include "foundation/AmbientSoundPoint.h"

#include "character/HitEntity.h"
#include "character/PlayerInteractionsManager.h"
#include "foundation/PoolManager.h"
#include "foundation/SoundManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/LayerMask.h"

#include <algorithm>

void AmbientSoundPoint::Start() {
    ambiantSoundLayer = sky::LayerMask::NameToLayer(AmbiantSoundLayerName);
    Invoke("Init", 0.5f, [this] { Init(); });
    auto& sound = SoundManager::instance();
    m_currentVolume = sound.GetSoundValue();
    // Kept up to date from here on; FadeStep multiplies it into each source, so a changed setting
    // is heard at the next fade step.
    sound.GameSoundChanged.Add(this, [this](float value) { m_currentVolume = value; });
}

void AmbientSoundPoint::Init() {
    if (auto* interactions = PlayerInteractionsManager::Find())
        if (HitEntity* hero = interactions->Player()) player = hero->sceneObject();
    pointsParent = sceneObject()->root()->FindChild(PointsParetName);
    ambientSoundPoints.clear();
    // The zone itself can be among the results, which is why CheckChildren skips this.
    for (auto* zone : sceneObject()->GetComponentsInChildren<AmbientSoundPoint>(true))
        ambientSoundPoints.emplace_back(zone);
    sceneObject()->SetLayer(ambiantSoundLayer);

    const sky::Vector3 position = transform().position();
    for (size_t i = 0; i < AmbientPoints.size(); ++i) {
        AmbientPoint& point = AmbientPoints[i];
        sky::SceneObject* o = PoolManager::Instance().GetFromPool(AmbiantPointPrefab);
        if (!o) continue;
        o->SetParent(pointsParent.Get());
        o->transform().SetPosition(position);
        o->SetName(sceneObject()->name() + "_" + std::to_string(i));
        auto* source = o->GetComponent<sky::AudioSource>();
        point.AudioSource = source;
        // Starting at the minimum makes the first play fade in.
        point.CurrentVolume = point.MinVolume;
        if (!source) continue;
        source->clip = point.AmbientSound;
        source->volume = m_currentVolume * point.MinVolume;
        source->maxDistance = SwitchingDistance;
    }

    if (CurrZoneType == ZoneType::Box) {
        auto* box = sceneObject()->AddComponent<sky::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize(BoxRect);
        BoxTrigger = box;
        sceneObject()->AddComponent<ActivateOnTriggerStayHack>();
        // A box of 30 × 10 × 20 gets a distance of 20, which Detect and CheckChildren then use as
        // they would a sphere's radius.
        SwitchingDistance = (BoxRect.x + BoxRect.y + BoxRect.z) / 3.0f;
    }
    StartRoutine(Detect());
}

sky::Routine AmbientSoundPoint::Detect() {
    for (;;) {
        while (!player)
            co_await sky::Wait::Seconds(DetectTimeOut);
        float distance = sky::Vec3::Distance(transform().position(), player->transform().position());
        if (CurrZoneType == ZoneType::Sphere) {
            // At exactly SwitchingDistance neither branch runs and the zone keeps its state.
            if (distance < SwitchingDistance && !IsPlaing) {
                PlayAll();
                IsPlaing = true;
            } else if (distance > SwitchingDistance && IsPlaing) {
                StopAll();
                IsPlaing = false;
            }
        } else if (auto* box = BoxTrigger.Get()) {
            // With a mean size of 20 the trigger is on while the hero is closer than 40, so it is
            // ready before he reaches the box.
            box->SetEnabled(distance < SwitchingDistance + SwithOfset);
        }
        muting = CheckChildren(distance);
        co_await sky::Wait::Seconds(DetectTimeOut);
    }
}

bool AmbientSoundPoint::CheckChildren(float distance) const {
    if (!player) return false;
    // With a distance of 10, the fade down begins beyond 9, before a sphere zone stops at 10.
    if (distance > SwitchingDistance * MuteLerpSensitivity) return true;
    return std::any_of(ambientSoundPoints.begin(), ambientSoundPoints.end(), [this](const auto& ref) {
        const AmbientSoundPoint* zone = ref.Get();
        return zone && zone != this && zone->IsPlaing;
    });
}

void AmbientSoundPoint::Update() {
    if (IsPlaing) FadeStep(muting);
}

bool AmbientSoundPoint::FadeStep(bool down) {
    // A frame of 0.02 s gives t = 0.01, so the level covers a hundredth of the remaining gap. The
    // clamp keeps a long frame from overshooting the target.
    float t = std::clamp(sky::Time::deltaTime() * MuteLerpSpeed, 0.0f, 1.0f);
    for (auto& point : AmbientPoints) {
        auto* source = point.AudioSource.Get();
        if (!source) continue;
        float target = down ? point.MinVolume : point.MaxVolume;
        point.CurrentVolume += (target - point.CurrentVolume) * t;
        source->volume = m_currentVolume * point.CurrentVolume;
        // The steps shrink as the level nears its target, so the test allows a margin of 0.001
        // instead of waiting for equality.
        if (down ? source->volume <= point.MinVolume + 0.001f : source->volume >= point.MaxVolume - 0.001f)
            return true;
    }
    return false;
}

void AmbientSoundPoint::OnTriggerEnter(sky::Collider*) {
    if (IsPlaing) return;
    // Coming back during a soft stop: the old fade must not stop the sources it now plays.
    if (m_softStop) StopRoutine(m_softStop);
    m_softStop = {};
    PlayAll();
    IsPlaing = true;
}

void AmbientSoundPoint::OnTriggerExit(sky::Collider*) {
    if (!IsPlaing) return;
    // Cleared before the fade starts, so Update leaves the levels to SoftStop and they don't fade
    // twice in a frame.
    IsPlaing = false;
    m_softStop = StartRoutine(SoftStop());
}

sky::Routine AmbientSoundPoint::SoftStop() {
    while (!FadeStep(true))
        co_await sky::Wait::Frame();
    StopAll();
    // The routine is ending, so a later OnTriggerEnter must not find its handle.
    m_softStop = {};
}

void AmbientSoundPoint::PlayAll() {
    for (auto& point : AmbientPoints)
        if (auto* source = point.AudioSource.Get()) source->Play();
}

void AmbientSoundPoint::StopAll() {
    for (auto& point : AmbientPoints)
        if (auto* source = point.AudioSource.Get()) source->Stop();
}
