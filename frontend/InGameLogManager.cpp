/*
 * Event text passes from a waiting queue to the screen and back to the object pool.
 * RegisterNewMessage fills a pooled text object and queues it inactive; Update then shows at most
 * one queued line per frame through ShowNext. A shown line leaves when its RemovalRoutine runs out
 * or when Update finds too many lines, and both ways end in RemoveLine. The lists hold references
 * that can turn null when a pooled object is destroyed, so they are tested before use.
 */
#include "frontend/InGameLogManager.h"

#include "foundation/PoolManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

SceneInstance<InGameLogManager> InGameLogManager::instance;

// Fills the text and colour tables from one list, so each listed type has an entry in both. Format
// and ColorOf look types up with at() and throw for an unlisted one, while RegisterNewMessage
// falls back to defaults.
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
    return instance.Require(NotInitialized);
}

// Asks Find instead of Instance, so a missing log gives false rather than an exception. The
// exceptions of RegisterNewMessage still reach the caller.
bool InGameLogManager::TryRegisterNewMessage(MessageType messageType, const std::string& specificString) {
    InGameLogManager* log = Find();
    if (!log) {
        sky::Log::Error(NotInitialized);
        return false;
    }
    log->RegisterNewMessage(messageType, specificString);
    return true;
}

void InGameLogManager::Awake() {
    instance.Set(this);
}

void InGameLogManager::OnDestroy() {
    instance.Unregister(this);
}

void InGameLogManager::RegisterNewMessage(MessageType messageType, const std::string& specificString) {
    // Both settings are checked before the pool is asked, so these throws leave no object
    // borrowed.
    if (TextSample.empty()) throw std::logic_error("InGameLogManager: TextSample not assigned!");
    if (!InGameLogPanel) throw std::logic_error("InGameLogManager: InGameLogPanel not assigned!");
    auto format = messagePresets.find(messageType);
    auto color = colorPresets.find(messageType);

    auto& pool = PoolManager::Instance();
    sky::SceneObject* o = pool.GetFromPool(TextSample);
    auto* line = o ? o->GetComponent<sky::Text>() : nullptr;
    if (!line) {
        // The object goes back before the throw, otherwise it would stay out of the pool with
        // nobody holding it.
        if (o) pool.ReturnToPool(o);
        throw std::logic_error("InGameLogManager: TextSample " + TextSample + " has no text");
    }
    o->SetParent(InGameLogPanel.Get(), false);
    o->transform().SetLocalScale(sky::Vector3(1.0f));
    // Pooled lines are reused, so text and colour are written afresh for each message. HealthPack
    // with "25" gives "+25HP"; a type without a preset shows the bare string in white.
    line->text = format == messagePresets.end() ? specificString
                                                : fmt::format(fmt::runtime(format->second), specificString);
    line->color = color == colorPresets.end() ? sky::Color::White() : color->second;
    o->SetActive(false);
    m_messageStack.emplace_back(line);
}

void InGameLogManager::Update() {
    if (!StartTextPosition || !StartTextPosition->sceneObject()->activeInHierarchy()) return;
    // The comparison is strict: with a spacing of 0.5 and the last line shown at 10.0, the next
    // one must wait until the time is past 10.5.
    if (!m_messageStack.empty() && sky::Time::time() > m_lastMessageShowedTime + StartedShowTime) ShowNext();
    // Reaching the maximum is enough: with a maximum of 4, the fourth line pushes out the first in
    // the same frame and three remain.
    if (!m_showedMessage.empty() && static_cast<int>(m_showedMessage.size()) >= MaxMessageCount) {
        if (sky::Text* oldest = m_showedMessage.front().Get())
            RemoveMessageImmediate(oldest);
        else
            m_showedMessage.erase(m_showedMessage.begin()); // destroyed with its pool
    }
}

void InGameLogManager::ShowNext() {
    sky::Ref<sky::Text> line = m_messageStack.front();
    m_messageStack.erase(m_messageStack.begin());
    // The show time is left alone here, so a dead entry does not delay the line behind it.
    if (!line) return; // destroyed with its pool
    if (auto* rect = line->GetComponent<sky::RectTransform>())
        rect->SetAnchoredPosition(StartTextPosition->anchoredPosition());
    line->sceneObject()->SetActive(true);
    // The line must be in the shown list before its routine starts, because RemovalRoutine gives
    // up at once on a line it does not find there.
    m_showedMessage.push_back(line);
    sky::RoutineHandle routine = StartRoutine(RemovalRoutine(line));
    if (m_routines.contains(line.Get())) {
        sky::Log::Warning("InGameLogManager: Unexpected logic, skipping message: " + line->text);
        return;
    }
    m_routines.emplace(line.Get(), routine);
    m_lastMessageShowedTime = sky::Time::time();
}

bool InGameLogManager::IsShown(const sky::Text* line) const {
    return std::any_of(m_showedMessage.begin(), m_showedMessage.end(),
                       [line](const sky::Ref<sky::Text>& shown) { return shown == line; });
}

sky::Routine InGameLogManager::RemovalRoutine(sky::Ref<sky::Text> line) {
    if (!line || !IsShown(line.Get())) co_return;
    co_await sky::Wait::Seconds(MessageLifeTime);
    // Checked again after the wait, since the line may have been removed or destroyed in the
    // meantime.
    if (line && IsShown(line.Get())) RemoveLine(line.Get());
}

void InGameLogManager::RemoveMessageImmediate(sky::Text* line) {
    if (!line) return;
    // A timer left running could find the same pooled text shown again for a later message and
    // remove that one too early.
    if (auto it = m_routines.find(line); it != m_routines.end()) StopRoutine(it->second);
    RemoveLine(line);
}

// Needs a non-null line. Dead references are swept out of both lists along the way. The routine
// record is erased before the object returns to the pool, because a leftover record would send the
// text's next showing down the warning path in ShowNext.
void InGameLogManager::RemoveLine(sky::Text* line) {
    auto same = [line](const sky::Ref<sky::Text>& l) { return !l || l == line; };
    std::erase_if(m_showedMessage, same);
    std::erase_if(m_messageStack, same);
    m_routines.erase(line);
    PoolManager::Instance().ReturnToPool(line->sceneObject());
}
