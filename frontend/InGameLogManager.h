#pragma once
// The message log of the game screen: short coloured lines about what just happened. So far it formats,
// colours and queues lines; showing them on the screen joins with the game screen.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"

#include <string>
#include <unordered_map>
#include <vector>

enum class MessageType : int {
    Money = 0,
    HealthPack = 1,
    Item = 2,
    Bullets = 3,
    QuestItem = 4,
    QuestStart = 5,
    QuestFinished = 6,
    QuestFailed = 7,
    SitInCar = 8,
    AddQuestTime = 9,
    RadioName = 10,
    Enegry = 11,
    Experience = 12,
    Gems = 13,
    Collect = 14,
    NegativeMoney = 15,
};

template <> struct sky::EnumMembers<MessageType> {
    using E = MessageType;
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::Money, "Money"},
        {E::HealthPack, "HealthPack"},
        {E::Item, "Item"},
        {E::Bullets, "Bullets"},
        {E::QuestItem, "QuestItem"},
        {E::QuestStart, "QuestStart"},
        {E::QuestFinished, "QuestFinished"},
        {E::QuestFailed, "QuestFailed"},
        {E::SitInCar, "SitInCar"},
        {E::AddQuestTime, "AddQuestTime"},
        {E::RadioName, "RadioName"},
        {E::Enegry, "Enegry"},
        {E::Experience, "Experience"},
        {E::Gems, "Gems"},
        {E::Collect, "Collect"},
        {E::NegativeMoney, "NegativeMoney"},
    };
};

class InGameLogManager : public sky::Component {
public:
    // One queued line.
    struct Line {
        MessageType type;
        std::string text;
        sky::Color color;
    };

    InGameLogManager();

    // The registered log; throws "InGameLogManager is not initialized" when there is none.
    static InGameLogManager& Instance();
    // The registered log, or none.
    static InGameLogManager* Registered() { return instance.Get(); }

    // Queues one line: the kind's format with {0} replaced by `specificString`, in the kind's colour.
    void RegisterNewMessage(MessageType messageType, const std::string& specificString);

    const std::vector<Line>& messageStack() const { return m_messageStack; }

    void Awake() override;
    void OnDestroy() override;

private:
    static SceneInstance<InGameLogManager> instance;
    std::unordered_map<MessageType, std::string> messagePresets;
    std::unordered_map<MessageType, sky::Color> colorPresets;
    std::vector<Line> m_messageStack;
};
