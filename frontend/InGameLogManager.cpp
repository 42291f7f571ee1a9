#include "frontend/InGameLogManager.h"

#include <fmt/format.h>

SceneInstance<InGameLogManager> InGameLogManager::instance;

InGameLogManager::InGameLogManager() {
    struct Preset {
        MessageType type;
        const char* format;
        sky::Color color;
    };
    static constexpr Preset presets[] = {
        {MessageType::Money, "{0} money", {0.8f, 1, 0.8f, 1}},
        {MessageType::HealthPack, "+{0}HP", {1, 0.8f, 0.8f, 1}},
        {MessageType::Item, "{0}", {0.7f, 0.4f, 0.7f, 1}},
        {MessageType::Bullets, "{0} ammo", {0.8f, 0.8f, 0.8f, 1}},
        {MessageType::QuestItem, "{0}", {0.8f, 0.8f, 1, 1}},
        {MessageType::QuestStart, "'{0}' starting.", {1, 1, 0.8f, 1}},
        {MessageType::QuestFinished, "'{0}' complete!", {1, 1, 0.8f, 1}},
        {MessageType::QuestFailed, "'{0}' failed!", {1, 0, 0, 1}},
        {MessageType::SitInCar, "{0}", {1, 0.8f, 0.1f, 1}},
        {MessageType::AddQuestTime, "+{0} seconds", {1, 0.5f, 0.5f, 1}},
        {MessageType::RadioName, "{0}", {0, 0.5f, 1, 1}},
        {MessageType::Enegry, "+{0} enegry", {1, 0.5f, 1, 1}},
        {MessageType::Experience, "+{0} EXP", {0, 0.8f, 0, 1}},
        {MessageType::Gems, "+{0} Gems", {1, 1, 1, 1}},
        {MessageType::Collect, "+{0}", {1, 1, 1, 1}},
        {MessageType::NegativeMoney, "{0} money", {1, 0, 0, 1}},
    };
    for (const auto& p : presets) {
        messagePresets.emplace(p.type, p.format);
        colorPresets.emplace(p.type, p.color);
    }
}

InGameLogManager& InGameLogManager::Instance() {
    return instance.Require("InGameLogManager is not initialized");
}

void InGameLogManager::Awake() {
    instance.Set(this);
}

void InGameLogManager::OnDestroy() {
    instance.Unregister(this);
}

void InGameLogManager::RegisterNewMessage(MessageType messageType, const std::string& specificString) {
    auto format = messagePresets.find(messageType);
    auto color = colorPresets.find(messageType);
    std::string text = format == messagePresets.end()
                           ? specificString
                           : fmt::format(fmt::runtime(format->second), specificString);
    m_messageStack.push_back(
        {messageType, std::move(text), color == colorPresets.end() ? sky::Color::White() : color->second});
}
