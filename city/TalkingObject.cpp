/*
 * Plays a random clip of a requested kind of phrase, with one cooldown shared by all kinds, so a
 * greeting can also hold back an alarm.
 */
#include "city/TalkingObject.h"

#include "city/BaseNPC.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void TalkingObject::Awake() {
    audioSource = GetComponent<sky::AudioSource>();
}

BaseNPC* TalkingObject::ParentNPC() {
    if (!parentNPC) parentNPC = GetComponentInParent<BaseNPC>();
    return parentNPC.Get();
}

bool TalkingObject::IsGreetingAvaible() {
    BaseNPC* npc = ParentNPC();
    return npc && npc->CurrentControllerType() == BaseNPC::NPCControllerType::Simple;
}

void TalkingObject::TalkPhraseOfType(PhraseType type) {
    const float now = sky::Time::time();
    if (now < nextAvaibleTalkTime) return;
    const Phrase* phrase = nullptr;
    // The first phrase of the kind wins; later ones of the same kind are not reached.
    for (const Phrase& p : Phrases)
        if (p.Type == type) {
            phrase = &p;
            break;
        }
    if (!phrase || phrase->Clips.empty()) return;
    const auto& clip =
        phrase->Clips[static_cast<size_t>(sky::Random::Range(0, static_cast<int>(phrase->Clips.size())))];
    if (!clip) return;
    // A failed roll costs one clip length and a passed one two: after a 3 s clip the next try is
    // possible in 3 s or 6 s. The early returns above set no cooldown.
    float cooldown = clip->length();
    if (phrase->ChanceToProc >= sky::Random::value()) {
        if (sky::AudioSource* source = audioSource.Get()) source->PlayOneShot(clip);
        cooldown *= static_cast<float>(SuccessfulPhraseCooldownCounter);
    }
    nextAvaibleTalkTime = now + cooldown;
}
