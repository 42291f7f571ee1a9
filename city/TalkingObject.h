#pragma once
// The voice lines of one NPC: a phrase of each kind, played now and then on the NPC's sound source. After a
// line, or a line whose chance failed, the NPC keeps quiet for a while.

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Object.h"

#include <memory>
#include <vector>

class BaseNPC;
namespace sky {
class AudioClip;
class AudioSource;
} // namespace sky

class TalkingObject : public sky::Component {
public:
    enum class PhraseType : int { Greeting = 0, Alarm = 1, RunOut = 2, Attack = 3 };
    struct Phrase {
        PhraseType Type = PhraseType::Greeting;
        std::vector<std::shared_ptr<sky::AudioClip>> Clips;
        float ChanceToProc = 1.0f; // 0..1
    };

    // A played line keeps the NPC quiet for this many clip lengths.
    static constexpr int SuccessfulPhraseCooldownCounter = 2;

    std::vector<Phrase> Phrases;

    // Greetings only from an NPC minding its own business (running its Simple controller).
    bool IsGreetingAvaible();
    void TalkPhraseOfType(PhraseType type);
    float NextAvaibleTalkTime() const { return nextAvaibleTalkTime; }

    void Awake() override;

private:
    BaseNPC* ParentNPC();

    float nextAvaibleTalkTime = 0.0f;
    sky::Ref<sky::AudioSource> audioSource;
    sky::Ref<BaseNPC> parentNPC;
};

template <> struct sky::EnumMembers<TalkingObject::PhraseType> {
    using T = TalkingObject::PhraseType;
    static constexpr std::pair<T, std::string_view> list[] = {
        {T::Greeting, "Greeting"}, {T::Alarm, "Alarm"}, {T::RunOut, "RunOut"}, {T::Attack, "Attack"}};
};
