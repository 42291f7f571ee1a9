/*
 * Points screen markers at the nearest suitable objects. A SearchProcess creates its markers once
 * in Initialize, and each Processing pass collects the pooled objects in use, sorts them and
 * shares the markers out again from the nearest on; Release gives the markers back.
 * SearchProcessing owns one process and supplies the timing. MakeSearch builds a process, and
 * StartSearch takes a list of them, so one task can search for several kinds of object.
 */
#pragma once
// The target search of quest tasks: every 0.3 s the pooled objects of a kind are sorted by their distance
// to the hero, and the nearest that meet the task's condition get the task's screen markers.

#include "character/HitEntity.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "foundation/PoolManager.h"
#include "foundation/SlowUpdateProc.h"
#include "frontend/UIMarkManager.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class ISeachProcess {
public:
    virtual ~ISeachProcess() = default;
    virtual void Initialize() = 0;
    virtual void Processing() = 0;
    virtual void Release() = 0;
};

template <class T> class DistanceComparer {
public:
    sky::Vector3 playerPosition{0.0f};

    // Negative when `a` is nearer than `b`, by squared distance.
    int Compare(const T* a, const T* b) const {
        // Squared distances order objects just as real ones do and save the square root: 3 and 4
        // away compare as 9 and 16.
        const float da = sky::Vec3::SqrMagnitude(a->transform().position() - playerPosition);
        const float db = sky::Vec3::SqrMagnitude(b->transform().position() - playerPosition);
        return da < db ? -1 : (da > db ? 1 : 0);
    }
};

// The marker type names the quest asset may use.
struct SelectiveStringTagsContainer {
    static const std::vector<std::string>& MarkType();
};

template <class T> class SearchProcess : public ISeachProcess {
public:
    // Room for one pass; the pool is handed a span of this length and no more.
    static constexpr int C_ARRAY_SIZE = 200;
    using Predicate = std::function<bool(T*)>;

    // Scratch space refilled on each pass. The entries don't own their objects, and only the first
    // `found` of them count.
    std::vector<T*> m_Founded;
    std::vector<std::shared_ptr<MarkContainer>> containersMarks;
    int countMarks = 10;
    std::string markType = "Kill";
    Predicate Condition = [](T*) { return true; };
    std::unique_ptr<DistanceComparer<T>> comparer;

    SearchProcess() = default;
    explicit SearchProcess(Predicate condition) : Condition(std::move(condition)) {}

    // Reads countMarks and markType, so both must be set before this call; changing them later
    // adds or alters no marker. Without a UIMarkManager the list stays empty and the passes place
    // nothing.
    void Initialize() override {
        comparer = std::make_unique<DistanceComparer<T>>();
        m_Founded.assign(C_ARRAY_SIZE, nullptr);
        UIMarkManager* marks = UIMarkManager::Instance();
        if (!marks) return;
        for (int i = 0; i < countMarks; ++i)
            containersMarks.push_back(marks->AddDinamicMark(nullptr, markType));
    }

    void Processing() override {
        int found = 0;
        if (PoolManager::HasInstance())
            found =
                PoolManager::Instance().GetItemInUse<T>(std::span<T*>(m_Founded.data(), m_Founded.size()));
        if (found > 0) {
            comparer->playerPosition = PlayerPosition();
            const DistanceComparer<T>& by = *comparer;
            // Only the filled front part is sorted, as the entries behind it may be null and the
            // comparison dereferences both sides.
            std::sort(m_Founded.begin(), m_Founded.begin() + found,
                      [&by](const T* a, const T* b) { return by.Compare(a, b) < 0; });
        }
        // Objects that fail the condition use up no marker: with 3 markers and 5 objects of which
        // the second fails, the markers go to the first, third and fourth.
        size_t mark = 0;
        for (int i = 0; i < found && mark < containersMarks.size(); ++i)
            if (Condition(m_Founded[static_cast<size_t>(i)])) {
                if (const auto& c = containersMarks[mark])
                    c->SetTarget(m_Founded[static_cast<size_t>(i)]->sceneObject());
                ++mark;
            }
        // Markers left over lose their target; otherwise they would stay on objects from an
        // earlier pass.
        for (; mark < containersMarks.size(); ++mark)
            if (const auto& c = containersMarks[mark]) c->SetTarget(nullptr);
    }

    void Release() override {
        UIMarkManager* marks = UIMarkManager::Instance();
        if (!marks) return;
        for (const auto& c : containersMarks)
            if (c) marks->RemoveDinamicMarks(c);
        containersMarks.clear();
    }

private:
    // Asks PlayerInteractionsManager first, then the hero held by PlayerManager. With neither,
    // distances are measured from the world origin.
    static sky::Vector3 PlayerPosition() {
        if (const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find())
            return interactions->GetPlayerPosition();
        const PlayerManager* players = PlayerManager::Find();
        const HitEntity* hero = players ? players->Player() : nullptr;
        return hero ? hero->transform().position() : sky::Vector3(0.0f);
    }
};

class SearchProcessing : public sky::Component {
public:
    static constexpr float UpdatePeriod = 0.3f;

    std::unique_ptr<ISeachProcess> process;
    std::unique_ptr<SlowUpdateProc> updateProcess;
    bool isInit = false;

    void Init();
    void FixedUpdate() override;
    void OnDestroy() override;
};

// A new object "SearchProcessing_" + `taskKind` carrying one search component per process, each started.
sky::SceneObject* StartSearch(const std::string& taskKind,
                              std::vector<std::unique_ptr<ISeachProcess>> processes);
// One process of T with the condition, `countMarks` markers of `markType`.
template <class T>
std::unique_ptr<ISeachProcess> MakeSearch(int countMarks, const std::string& markType,
                                          typename SearchProcess<T>::Predicate condition = {}) {
    // An empty condition takes the default constructor, which keeps the accept-all predicate;
    // calling an empty std::function would throw.
    auto process = condition ? std::make_unique<SearchProcess<T>>(std::move(condition))
                             : std::make_unique<SearchProcess<T>>();
    process->countMarks = countMarks;
    process->markType = markType;
    return process;
}
// Destroys a search object made by StartSearch.
void StopSearch(sky::Ref<sky::SceneObject>& searchGo);
