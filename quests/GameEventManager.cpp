/*
 * Loads the scene's quests and achievements, moves quests through their life and passes game
 * events on to them. A quest goes from allQwests to availableQwests when it is placed, to
 * ActiveQwests when it starts, and out again through QwestResolved or QwestFailed, which may place
 * it or its follow-ups anew. MarkedQwest is the active quest that the arrow and the map mark point
 * to, and CurrentTimeQwest, while set, is the only quest that hears events. Events enter through
 * GameEvent, which hands them to the current tasks of active quests, to the unfinished
 * achievements, or to both.
 */
#include "quests/GameEventManager.h"

#include "foundation/BackgroundMusic.h"
#include "foundation/PointSoundManager.h"
#include "foundation/PoolManager.h"
#include "frontend/InGameLogManager.h"
#include "frontend/MarkForMiniMap.h"
#include "frontend/UIGame.h"
#include "frontend/UIMarkManager.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Application.h"
#include "quests/Achievement.h"
#include "quests/BaseTask.h"
#include "quests/CollectionPickUpsManager.h"
#include "quests/Dialog.h"
#include "quests/Qwest.h"
#include "quests/QwestPoints.h"
#include "quests/QwestProfile.h"
#include "quests/QwestSerialization.h"
#include "quests/QwestTimerManager.h"
#include "quests/SearchProcess.h"
#include "quests/StartSpontaiousQuest.h"

#include <algorithm>

GameEventManager::GameEventManager() : m_event(std::make_unique<GameEvent>()) {}

GameEventManager& GameEventManager::Instance() {
    return s_instance.Require("GameEventManager is not initialized");
}

namespace {

bool Contains(const std::vector<Qwest*>& list, const Qwest* q) {
    return std::find(list.begin(), list.end(), q) != list.end();
}

void Erase(std::vector<Qwest*>& list, const Qwest* q) {
    if (auto it = std::find(list.begin(), list.end(), q); it != list.end()) list.erase(it);
}

template <class T> void EraseEmpty(std::vector<T*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

} // namespace

// ---- start-up ----

void GameEventManager::Awake() {
    // The UI listeners are added only by the instance that Register accepts; the two application
    // listeners below are added in either case.
    if (s_instance.Register(this)) {
        if (auto* ui = Game::UI::UIGame::Instance()) {
            ui->OnExitInMenu.Add(this, &GameEventManager::SaveAchievements);
            ui->OnPausePanelOpen.Add(this, &GameEventManager::SaveAchievements);
        }
    }
    sky::Application::pauseChanged().Add(this, [this](bool paused) {
        if (paused) SaveAchievements();
    });
    sky::Application::quitting().Add(this, [this] { SaveAchievements(); });

    if (sky::SceneObject* marks = MapMarksListTransform.Get())
        for (sky::SceneObject* mark : marks->children()) {
            if (auto* icon = mark->GetComponent<MarkForMiniMap>()) icon->HideIcon();
            mark->SetActive(false);
        }

    LoadQwests();

    // An asset that can't be read leaves the scene without quests; the achievements load all the same.
    EraseEmpty(allAchievements);
    EraseEmpty(activeAchievements);
    for (Achievement* a : sceneObject()->GetComponentsInChildren<Achievement>(true)) {
        a->Init();
        allAchievements.push_back(a);
    }
    // With AchievmentsReset on, the state left by Init is saved before LoadAchievements reads, so
    // stored progress is overwritten instead of loaded.
    if (AchievmentsReset) SaveAchievements();
    LoadAchievements();
    // The bus delivers to activeAchievements, so a finished achievement hears no more events,
    // while saving still covers allAchievements.
    for (Achievement* a : allAchievements)
        if (!a->achiveParams.isDone) activeAchievements.push_back(a);
}

void GameEventManager::OnDestroy() {
    s_instance.Unregister(this);
}

serialization::ObjectGraph<std::vector<Qwest*>> GameEventManager::ReadQwests(const std::string& text,
                                                                             const std::string& source) {
    // The types are registered before the serializer meets the quests and their tasks. Reading and
    // writing both do this on each call, so registering again has to be harmless.
    RegisterQwestTypes();
    return OrvaneSerializier::JSONDeserializeShared<std::vector<Qwest*>>(text, source);
}

std::string GameEventManager::WriteQwests(const std::vector<Qwest*>& qwests) {
    RegisterQwestTypes();
    return OrvaneSerializier::JSONSerializeShared(qwests);
}

void GameEventManager::LoadQwests() {
    // No asset name means a scene without quests and is no error; a named asset that is missing is
    // logged.
    if (SerializedQwests.empty()) return;
    const std::optional<std::string> text = sky::Assets::LoadText(SerializedQwests);
    if (!text) {
        sky::Log::Error("GameEventManager: the quest asset " + SerializedQwests +
                        " is missing; the scene has no quests");
        return;
    }
    try {
        auto graph = ReadQwests(*text, SerializedQwests);
        // The graph's objects are kept in a member because allQwests holds only raw pointers to
        // the quests.
        m_qwestObjects = graph.objects;
        for (Qwest* q : graph.value)
            if (q) allQwests.push_back(q);
    } catch (const std::exception& e) {
        sky::Log::Error(std::string("GameEventManager: the quests can't be read: ") + e.what());
        return;
    }
    for (Qwest* q : allQwests) {
        // A quest runs its tasks by pointer: an empty entry is dropped, and a quest without tasks could
        // never end, so it is never placed.
        auto& tasks = q->TasksList;
        if (std::find(tasks.begin(), tasks.end(), nullptr) != tasks.end()) {
            sky::Log::Error("GameEventManager: the quest " + q->Name +
                            " lists an empty task, which is left out");
            // Empty entries have to go before CheckTasks runs, as it calls the tasks without a
            // null check.
            tasks.erase(std::remove(tasks.begin(), tasks.end(), nullptr), tasks.end());
        }
        if (tasks.empty())
            sky::Log::Error("GameEventManager: the quest " + q->Name + " has no tasks and is left out");
    }
    // Both checks only log; a quest with a bad dialog or mark type is still placed.
    CheckDialogs();
    CheckTasks();

    const QwestProfile::StatusTable status = QwestProfile::QwestStatus();
    for (Qwest* q : allQwests) {
        // Spontaneous quests come in through StartSpontaiousQuestMethod instead, and a quest whose
        // name is in the status table is not placed again. QwestResolved stores no completion for
        // a repeatable quest.
        if (IsSpontanious(q->Name) || status.Find(q->Name)) continue;
        // A follow-up waits for its parent: B with parent A is placed here only if A is in the
        // table. Otherwise QwestResolved places B when A completes, if B is in A's QwestTree.
        if (q->ParentQwest && !status.Find(q->ParentQwest->Name)) continue;
        PlaceQuestOnMap(q);
    }
}

void GameEventManager::CheckDialogs() const {
    auto check = [this](const std::string& text, const std::string& where) {
        // Texts that DialogPlayable turns down are skipped without a message; the others must pass
        // Dialog::Check, whose reason goes into the log.
        if (!BaseTask::DialogPlayable(text)) return;
        std::string reason;
        if (!Game::DialogSystem::Dialog::Check(text, reason))
            sky::Log::Error("GameEventManager: " + SerializedQwests + ": the dialog of " + where +
                            " can't be played: " + reason);
    };
    for (const Qwest* q : allQwests) {
        check(q->StartDialog, "the quest " + q->Name + " (StartDialog)");
        check(q->EndDialog, "the quest " + q->Name + " (EndDialog)");
        for (size_t i = 0; i < q->TasksList.size(); ++i) {
            const BaseTask* task = q->TasksList[i];
            if (!task) continue;
            std::vector<std::pair<const char*, const std::string*>> texts;
            task->DialogTexts(texts);
            for (auto& [member, dialog] : texts)
                check(*dialog, "the quest " + q->Name + ", task " + std::to_string(i) + " (" +
                                   std::string(member) + ")");
        }
    }
}

void GameEventManager::CheckTasks() const {
    const auto& known = SelectiveStringTagsContainer::MarkType();
    for (const Qwest* q : allQwests)
        for (size_t i = 0; i < q->TasksList.size(); ++i) {
            const BaseTask* task = q->TasksList[i];
            const std::string where =
                "the quest " + q->Name + ", task " + std::to_string(i) + " (" + task->Kind() + ")";
            if (task->StepsBack() && !task->PrevTask)
                sky::Log::Warning("GameEventManager: " + SerializedQwests + ": " + where +
                                  " steps back but has no PrevTask; stepping back fails the quest");
            // Mark types are compared as exact strings, so a difference in spelling or case is
            // reported at load.
            std::vector<std::pair<const char*, const std::string*>> types;
            task->MarkTypes(types);
            for (auto& [member, type] : types)
                if (std::find(known.begin(), known.end(), *type) == known.end())
                    sky::Log::Error("GameEventManager: " + SerializedQwests + ": " + where + " (" + member +
                                    ") names the unknown mark type '" + *type + "'");
        }
}

// ---- placement ----

void GameEventManager::PlaceQuestOnMap(Qwest* quest) {
    // Refuses a quest without tasks whichever way it comes: at load, after its parent, or again
    // after it ended.
    if (quest->TasksList.empty()) return;
    availableQwests.push_back(quest);
    GenerateQwestStartPoint(quest);
}

void GameEventManager::GenerateQwestStartPoint(Qwest* qwest) {
    PoolManager& pool = PoolManager::Instance();
    QwestStart* start = pool.GetFromPool<QwestStart>(QwestStartPrefab);
    if (!start) {
        sky::Log::Error("GameEventManager: the template " + QwestStartPrefab + " makes no QwestStart");
        return;
    }
    // A start point that goes back to the pool drops its quest, or the object would still point to
    // the old one when it is taken again.
    pool.AddBeforeReturnEvent(start, PoolEventProcessor::PoolEvent([](sky::SceneObject* o) {
                                  if (auto* s = o->GetComponent<QwestStart>()) s->Qwest = nullptr;
                              }));
    start->Qwest = qwest;
    start->transform().SetParent(&transform());
    start->transform().SetPosition(qwest->StartPosition);
    // The scale is the additional radius plus 1: a radius of 0 gives scale 1, and 2 gives 3.
    start->transform().SetLocalScale(sky::Vector3(qwest->AdditionalStartPointRadius + 1.0f));
    ToggleQwestMark(qwest, true);
}

void GameEventManager::ToggleQwestMark(Qwest* qwest, bool toggle) {
    // -1 means that the quest has no map mark. Other ids index the children of
    // MapMarksListTransform: with 5 children, 0 to 4 are valid and 5 is logged as an error. A mark
    // once found is kept in the quest.
    if (qwest->MMMarkId == -1) return;
    sky::SceneObject* mark = qwest->MarkForMiniMap.Get();
    if (!mark) {
        sky::SceneObject* marks = MapMarksListTransform.Get();
        if (!marks || qwest->MMMarkId < 0 || qwest->MMMarkId >= static_cast<int>(marks->children().size())) {
            sky::Log::Error("GameEventManager: no map mark " + std::to_string(qwest->MMMarkId) +
                            " for the quest " + qwest->Name);
            return;
        }
        mark = marks->children()[static_cast<size_t>(qwest->MMMarkId)];
        qwest->MarkForMiniMap = mark;
    }
    auto* icon = mark->GetComponent<MarkForMiniMap>();
    if (toggle) {
        mark->transform().SetPosition(qwest->StartPosition);
        mark->SetActive(true);
        if (icon) icon->ShowIcon();
    } else {
        if (icon) icon->HideIcon();
        mark->SetActive(false);
    }
}

// ---- lifecycle ----

void GameEventManager::StartQwest(Qwest* qwest) {
    // Refused while a time quest runs, for null, and for a quest that isn't available, so starting
    // a quest that is already active does nothing.
    if (TimeQwestActive() || !qwest || !Contains(availableQwests, qwest)) return;
    // Out of the available list before its first task runs: a quest may end inside its own start.
    Erase(availableQwests, qwest);
    ToggleQwestMark(qwest, false);
    // Made active before Init, because Init may end the quest, and QwestResolved and QwestFailed
    // ignore one that isn't in ActiveQwests.
    ActiveQwests.push_back(qwest);
    qwest->Init();
    // The quest ended inside Init, so it must not become the marked quest or the time quest any
    // more.
    if (!Contains(ActiveQwests, qwest)) return;
    MarkedQwest = qwest;
    RefreshQwestArrow();
    // While CurrentTimeQwest is set, ToQuests delivers to that quest alone, until QwestResolved or
    // QwestFailed clears it.
    if (qwest->IsTimeQwest()) {
        CurrentTimeQwest = qwest;
        MarkedQwest = qwest;
        if (BackgroundMusic* music = BackgroundMusic::instance()) music->PlayTimeQuestClip();
    }
}

void GameEventManager::SetMarkedToFirstActive(Qwest* leaving) {
    // The leaving quest must be out of ActiveQwests by now, or it could be picked again. With A
    // and B active and A marked, the end of A marks B; if B was marked, nothing changes.
    if (MarkedQwest != leaving) return;
    MarkedQwest = ActiveQwests.empty() ? nullptr : ActiveQwests.front();
    RefreshQwestArrow();
}

void GameEventManager::QwestResolved(Qwest* qwest) {
    // Only an active quest is resolved: one whose task went on listening after the quest ended would be
    // stored, and its follow-ups placed, twice.
    if (!Contains(ActiveQwests, qwest)) return;
    // A quest that ends while another quest's countdown runs is resolved like any other.
    if (CurrentTimeQwest == qwest) {
        CurrentTimeQwest = nullptr;
        if (BackgroundMusic* music = BackgroundMusic::instance()) music->StopTimeQuestClip();
    }
    nextQuests.clear();
    Erase(ActiveQwests, qwest);
    // A repeatable quest goes back on the map itself; it isn't stored as completed and its
    // QwestTree isn't placed.
    if (qwest->RepeatableQuest) {
        nextQuests.push_back(qwest);
    } else {
        QwestProfile::AddCompleted(qwest->Name);
        nextQuests.insert(nextQuests.end(), qwest->QwestTree.begin(), qwest->QwestTree.end());
    }
    const std::vector<Qwest*> toPlace = nextQuests;
    for (Qwest* next : toPlace)
        if (next) PlaceQuestOnMap(next);
    SetMarkedToFirstActive(qwest);
}

void GameEventManager::QwestFailed(Qwest* qwest) {
    if (!Contains(ActiveQwests, qwest)) return;
    // A quest that fails as it starts (its first task can't go back) leaves no countdown running.
    if (QwestTimerManager* timer = QwestTimerManager::Find()) timer->QwestCanceled(qwest);
    // The task cleans up while its quest is still active, so its listeners and lent things are
    // gone before the quest is put back on the map.
    if (BaseTask* task = qwest->GetCurrentTask()) task->Finished();
    Erase(ActiveQwests, qwest);
    SetMarkedToFirstActive(qwest);
    // Puts the failed quest back in availableQwests with a new start point, so it can be started
    // again.
    PlaceQuestOnMap(qwest);
    InGameLogManager::TryRegisterNewMessage(MessageType::QuestFailed, qwest->QwestTitle);
    if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlaySoundAtPoint(sky::Vec3::zero, std::string("QwestFailed"));
    if (CurrentTimeQwest == qwest) {
        CurrentTimeQwest = nullptr;
        if (BackgroundMusic* music = BackgroundMusic::instance()) music->StopTimeQuestClip();
    }
}

// The screen arrow is the screen-marker manager's; a scene without one has no arrow to point.
void GameEventManager::RefreshQwestArrow() {
    UIMarkManager* marks = UIMarkManager::Instance();
    if (!marks) return;
    sky::SceneObject* target = MarkedQwest ? MarkedQwest->GetQwestTarget() : nullptr;
    marks->SetTargetStaticMark(target);
    // Without a marked quest or a target the arrow is switched off, even with the QwestArrow
    // setting on.
    marks->ActivateStaticMark(target && QwestProfile::QwestArrow());
}

void GameEventManager::Update() {
    sky::SceneObject* mark = MMMark.Get();
    if (!mark) return;
    // The mark's object is kept active; only its icon is shown or hidden.
    if (!mark->activeSelf()) mark->SetActive(true);
    auto* icon = mark->GetComponent<MarkForMiniMap>();
    // Without a target the mark stays where it last was, its icon hidden.
    if (const sky::SceneObject* target = MarkedQwest ? MarkedQwest->GetQwestTarget() : nullptr) {
        mark->transform().SetPosition(target->transform().position());
        if (icon) icon->ShowIcon();
    } else if (icon) {
        icon->HideIcon();
    }
}

bool GameEventManager::IsSpontanious(const std::string& questName) const {
    const StartSpontaiousQuest* spontaneous = startSpontaniousQuest.Get();
    if (!spontaneous) return false;
    // A quest is matched to a branch by name alone: the branch object's name has to equal the
    // quest's Name.
    for (const auto& branch : spontaneous->spontaneousQuestBranches)
        if (branch && branch->name() == questName) return true;
    return false;
}

bool GameEventManager::StartSpontaiousQuestMethod() {
    // The missions' veto comes with the mission manager.
    StartSpontaiousQuest* spontaneous = startSpontaniousQuest.Get();
    // Rewards are drawn before the quest starts, since a task such as MassacreTaskBuyItem reads
    // the offered weapon in its TaskStart.
    if (spontaneous) spontaneous->RandomiseTheRewards();
    const sky::SceneObject* branch = spontaneous ? spontaneous->spontaneousQuestBranche.Get() : nullptr;
    if (!branch) return true;
    const QwestProfile::StatusTable status = QwestProfile::QwestStatus();
    for (Qwest* q : allQwests)
        if (q->Name == branch->name() && !status.Find(q->Name)) {
            // StartQwest takes only quests from availableQwests, and LoadQwests leaves the
            // spontaneous ones out, so the quest is added here first.
            availableQwests.push_back(q);
            StartQwest(q);
        }
    // True in either case, also when the branch's quest is already done and nothing starts.
    return true;
}

void GameEventManager::SaveAchievements() {
    for (Achievement* a : allAchievements)
        if (a) a->SaveAchiev();
    if (CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance())
        collections->SaveCollections();
}

void GameEventManager::LoadAchievements() {
    for (Achievement* a : allAchievements)
        if (a) a->LoadAchiev();
}

// ---- the bus ----

namespace {

// Snapshots keep delivery stable while handlers finish or start quests and achievements.
template <class Fn> void ToQuests(Fn&& fn) {
    GameEventManager& m = GameEventManager::Instance();
    const auto quests = m.ActiveQwests;
    for (Qwest* q : quests) {
        // Read again for each quest, as a handler may start or end a time quest in mid-delivery.
        // With A and B active and A timed, B gets nothing.
        const Qwest* timed = m.CurrentTimeQwest;
        if (timed && timed != q) continue;
        if (BaseTask* task = q->GetCurrentTask()) fn(*task);
    }
}

// A running time quest doesn't hold achievements back: the active ones hear the event all the
// same.
template <class Fn> void ToAchievements(Fn&& fn) {
    const auto list = GameEventManager::Instance().activeAchievements;
    for (Achievement* a : list)
        fn(*a);
}

} // namespace

void GameEventManager::GameEvent::PlayerDeadEvent(DethType type) {
    ToQuests([](BaseTask& t) { t.PlayerDeadEvent(DethType::None); });
    ToAchievements([&](Achievement& a) { a.PlayerDeadEvent(type); });
}

void GameEventManager::GameEvent::NpcKilledEvent(const sky::Vector3& position, Faction npcFaction,
                                                 HitEntity* victim, HitEntity* killer) {
    ToQuests([&](BaseTask& t) { t.NpcKilledEvent(position, npcFaction, victim, killer); });
    ToAchievements([&](Achievement& a) { a.NpcKilledEvent(position, npcFaction, victim, killer); });
}

void GameEventManager::GameEvent::PickedQwestItemEvent(const sky::Vector3& position,
                                                       QwestPickupType pickupType, BaseTask* relatedTask) {
    // Passing relatedTask on lets a task tell its own pickups from another's; CollectItemsTask
    // compares the pointer with itself before it counts.
    ToQuests([&](BaseTask& t) { t.PickedQwestItemEvent(position, pickupType, relatedTask); });
    ToAchievements([&](Achievement& a) { a.PickedQwestItemEvent(position, pickupType, relatedTask); });
}

void GameEventManager::GameEvent::PointReachedEvent(const sky::Vector3& position, BaseTask* task) {
    ToQuests([&](BaseTask& t) { t.PointReachedEvent(position, task); });
    ToAchievements([&](Achievement& a) { a.PointReachedEvent(position, task); });
}

void GameEventManager::GameEvent::PointReachedByVehicleEvent(const sky::Vector3& position, BaseTask* task,
                                                             DrivableVehicle* vehicle) {
    ToQuests([&](BaseTask& t) { t.PointReachedByVehicleEvent(position, task, vehicle); });
    ToAchievements([&](Achievement& a) { a.PointReachedByVehicleEvent(position, task, vehicle); });
}

void GameEventManager::GameEvent::GetIntoVehicleEvent(DrivableVehicle* vehicle) {
    ToQuests([&](BaseTask& t) { t.GetIntoVehicleEvent(vehicle); });
    ToAchievements([&](Achievement& a) { a.GetIntoVehicleEvent(vehicle); });
}

void GameEventManager::GameEvent::GetOutVehicleEvent(DrivableVehicle* vehicle) {
    ToQuests([&](BaseTask& t) { t.GetOutVehicleEvent(vehicle); });
    ToAchievements([&](Achievement& a) { a.GetOutVehicleEvent(vehicle); });
}

void GameEventManager::GameEvent::PickUpCollectionEvent(const std::string& collectionName) {
    // This event and the level, shop and vehicle drawing events below go to achievements only.
    ToAchievements([&](Achievement& a) { a.PickUpCollectionEvent(collectionName); });
}

void GameEventManager::GameEvent::GetLevelEvent(int level) {
    ToAchievements([&](Achievement& a) { a.GetLevelEvent(level); });
}

void GameEventManager::GameEvent::GetShopEvent() {
    ToAchievements([](Achievement& a) { a.GetShopEvent(); });
}

void GameEventManager::GameEvent::VehicleDrawingEvent(DrivableVehicle* vehicle) {
    ToAchievements([&](Achievement& a) { a.VehicleDrawingEvent(vehicle); });
}

void GameEventManager::GameEvent::BuyItemEvent(GameItem* item) {
    // Only quest tasks hear of a purchase; BuyGameItemTask compares the item's ID with the one it
    // waits for.
    ToQuests([&](BaseTask& t) { t.BuyItemEvent(item); });
}
