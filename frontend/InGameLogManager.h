#pragma once
// The message log of the game screen: short coloured lines about what just happened, queued, shown one at a
// time with a least spacing, each removed after its lifetime, the oldest dropped at once when too many are
// shown. Lines are pooled text objects; all timing is game time, so nothing moves while the game is paused.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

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
    static constexpr const char* NotInitialized = "InGameLogManager is not initialized";

    InGameLogManager();

    // The registered log; throws "InGameLogManager is not initialized" when there is none.
    static InGameLogManager& Instance();
    static InGameLogManager* Find() { return instance.Get(); }
    // For the game's producers of lines: queues the line on the scene's log, or logs the error
    // "InGameLogManager is not initialized" and drops it when the scene has none.
    static bool TryRegisterNewMessage(MessageType messageType, const std::string& specificString);

    // Template of one line (a text on its root); lines are pooled copies of it.
    std::string TextSample;
    // Parent of the lines.
    sky::Ref<sky::SceneObject> InGameLogPanel;
    // Where a new line is placed; the log runs only while this object is active in the hierarchy.
    sky::Ref<sky::RectTransform> StartTextPosition;
    // Shown lines that trigger the removal of the oldest.
    int MaxMessageCount = 4;
    // Least game time between two lines being shown.
    float StartedShowTime = 0.0f;
    // How long a shown line stays, in game time.
    float MessageLifeTime = 0.0f;

    // Queues one line: the kind's format with {0} replaced by `specificString`, in the kind's colour.
    // Throws when the line template or the panel is not assigned.
    void RegisterNewMessage(MessageType messageType, const std::string& specificString);
    // Takes a line out of the log at once (stopping its removal) and gives it back to the pool.
    void RemoveMessageImmediate(sky::Text* line);

    const std::string& Format(MessageType type) const { return messagePresets.at(type); }
    const sky::Color& ColorOf(MessageType type) const { return colorPresets.at(type); }
    // Queued and shown lines, oldest first.
    const std::vector<sky::Ref<sky::Text>>& messageStack() const { return m_messageStack; }
    const std::vector<sky::Ref<sky::Text>>& showedMessage() const { return m_showedMessage; }
    float lastMessageShowedTime() const { return m_lastMessageShowedTime; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    static SceneInstance<InGameLogManager> instance;
    bool IsShown(const sky::Text* line) const;
    void ShowNext();
    // Out of the shown (and queued) lines and the routine record, back to the pool.
    void RemoveLine(sky::Text* line);
    sky::Routine RemovalRoutine(sky::Ref<sky::Text> line);

    std::unordered_map<MessageType, std::string> messagePresets;
    std::unordered_map<MessageType, sky::Color> colorPresets;
    std::vector<sky::Ref<sky::Text>> m_messageStack;
    std::vector<sky::Ref<sky::Text>> m_showedMessage;
    std::unordered_map<const sky::Text*, sky::RoutineHandle> m_routines;
    float m_lastMessageShowedTime = 0.0f;
};
