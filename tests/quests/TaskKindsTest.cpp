// The task kinds that need no vehicles and no hero body: collecting, combos, teleporting, stepping back,
// the checks made as the asset loads, and the target search that marks the nearest objects.

#include "QuestFixture.h"

#include "character/HitEntity.h"
#include "character/PlayerInteractionsManager.h"
#include "combat/ComboManager.h"
#include "content/ui/Hud.h"
#include "frontend/UIMarkManager.h"
#include "items/PickUpKinds.h"
#include "quests/FightTasks.h"
#include "quests/SearchProcess.h"

namespace queststest {
namespace {

// One quest named `name` with a single task (the members of its JSON object, "$id" "t0"), or with a first
// task that walks to a point and then `second` ("$id" "t1", which may link back to {"$ref":"t0"}).
std::string OneQuest(const std::string& name, const std::string& task, const std::string& second = "") {
    // `task` is read only when `second` is empty. Otherwise the second task is written inside the
    // first's NextTask and listed again by reference, as in the sample asset.
    const std::string first =
        second.empty() ? R"({"$id":"t0",)" + task + "}"
                       : R"({"$id":"t0","$type":"Game.GlobalComponent.Qwest.ReachPointTask","TaskText":"Go",
                            "PointPosition":{"x":10.0,"y":0.0,"z":0.0},"NextTask":{"$id":"t1",)" +
                             second + R"(}},{"$ref":"t1"})";
    // The name is pasted into the JSON as it stands, so it must not contain quotes or backslashes.
    return R"([{"Name":")" + name + R"(","QwestTitle":")" + name + R"(","MMMarkId":-1,"TasksList":[)" +
           first + R"(],"StartPosition":{"x":0.0,"y":0.0,"z":5.0}}])";
}

class TaskKindsTest : public QuestTest {
protected:
    // Null means that the asset yielded no quest, so callers assert the result before using it. A
    // quest that is returned need not be active, because the result of Enter is dropped.
    Qwest* Begin(const std::string& asset) {
        StartManager(asset);
        Qwest* q = manager->AllQwests().empty() ? nullptr : manager->AllQwests().front();
        if (q) Enter(q);
        return q;
    }
    // The pool check leaves out pick-ups that still hang below the manager but are not handed out
    // at the moment.
    std::vector<QuestPickUp*> Drops() const {
        std::vector<QuestPickUp*> out;
        for (QuestPickUp* p : manager->sceneObject()->GetComponentsInChildren<QuestPickUp>())
            if (PoolManager::Instance().IsInUse(p->sceneObject())) out.push_back(p);
        return out;
    }
};

TEST_F(TaskKindsTest, CollectingCountsTheTasksOwnDropsAndDyingStepsBackAndStartsTheCountAgain) {
    Qwest* q = Begin(OneQuest(
        "Phones", "",
        R"("$type":"Game.GlobalComponent.Qwest.CollectItemsTask","TaskText":"Take","PrevTask":{"$ref":"t0"},
                      "InitialCountToCollect":2,"PickupType":"Phone","TargetFaction":"Gang","MarksCount":2)"));
    ASSERT_NE(q, nullptr);
    // The walking task comes first so that the collecting task has a PrevTask to step back to.
    ReachCurrent(q);
    auto* task = dynamic_cast<CollectItemsTask*>(q->GetCurrentTask());
    ASSERT_NE(task, nullptr);
    ASSERT_NE(task->SearchObject(), nullptr);
    EXPECT_EQ(task->SearchObject()->name(), "SearchProcessing_CollectItemsTask");
    EXPECT_EQ(task->SearchObject()->GetComponents<SearchProcessing>().size(), 2u);

    // Only a member of the target faction drops, and the drop lies within a metre of him, one higher.
    IEvent& bus = manager->Event();
    bus.NpcKilledEvent({5, 0, 5}, Faction::Civilian, nullptr, nullptr);
    EXPECT_TRUE(Drops().empty());
    bus.NpcKilledEvent({5, 0, 5}, Faction::Gang, nullptr, nullptr);
    ASSERT_EQ(Drops().size(), 1u);
    const QuestPickUp* drop = Drops().front();
    EXPECT_EQ(drop->RelatedTask, task);
    EXPECT_EQ(drop->type, QwestPickupType::Phone);
    const sky::Vector3 at = drop->transform().position();
    EXPECT_FLOAT_EQ(at.y, 1.0f);
    // The height is taken out before measuring, as the drop lies one metre up. A drop 0.8 m to the
    // side would otherwise measure about 1.28 and fail.
    EXPECT_LE(sky::Vec3::Distance({at.x, 0, at.z}, {5, 0, 5}), 1.0f);

    // Another task's item and another kind are not counted.
    BaseTask other;
    bus.PickedQwestItemEvent(at, QwestPickupType::Phone, &other);
    bus.PickedQwestItemEvent(at, QwestPickupType::Case, task);
    bus.PickedQwestItemEvent(at, QwestPickupType::Phone, task);
    // Of the three events only the last has both the right kind and this task, so the count is 1.
    EXPECT_EQ(task->ItemsCollected(), 1);
    EXPECT_EQ(task->TaskStatus(), "Take\nItem collected 1/2");

    bus.PlayerDeadEvent(DethType::Falling);
    // Death leads back to the walking task, so its point must be reached again before collecting
    // can go on.
    EXPECT_EQ(q->GetCurrentTask(), task->PrevTask);
    EXPECT_EQ(task->ItemsCollected(), 0);
    // The frame gives the stopped search time to disappear before the scene is searched for it.
    Steps(1);
    EXPECT_TRUE(sky::FindObjectsOfType<SearchProcessing>().empty());

    ReachCurrent(q);
    ASSERT_EQ(q->GetCurrentTask(), task);
    // The same task object is current again, so a count kept from before the death would show
    // here.
    EXPECT_EQ(task->ItemsCollected(), 0);
    bus.PickedQwestItemEvent(at, QwestPickupType::Phone, task);
    // The second item reaches InitialCountToCollect, and the quest completes inside this event,
    // without a frame in between.
    bus.PickedQwestItemEvent(at, QwestPickupType::Phone, task);
    EXPECT_TRUE(Completed("Phones"));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TaskKindsTest, StepsBackWithoutAPreviousTaskFailTheQuestAndAreReportedAsTheAssetLoads) {
    Qwest* q =
        Begin(OneQuest("Orphan", R"("$type":"Game.GlobalComponent.Qwest.CollectItemsTask","TaskText":"Take",
                                           "InitialCountToCollect":1,"PickupType":"Phone","TargetFaction":"Gang")"));
    ASSERT_NE(q, nullptr);
    // This is a warning and not an error because the quest can still be played: it starts normally
    // below and fails only once the hero's death asks for a step back.
    EXPECT_TRUE(
        log->Contains(sky::LogLevel::Warning,
                      "GameEventManager: Test/Quests: the quest Orphan, task 0 (CollectItemsTask) steps "
                      "back but has no PrevTask; stepping back fails the quest"));
    ASSERT_TRUE(Active(q));
    manager->Event().PlayerDeadEvent(DethType::Shooting);
    EXPECT_FALSE(Active(q));
    EXPECT_FALSE(Completed("Orphan"));
    EXPECT_TRUE(Available(q)); // placed again, as a failed quest is
    const auto lines = LogLines();
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "'Orphan' failed!") != lines.end());
}

TEST_F(TaskKindsTest, AnUnknownMarkTypeIsReportedAsTheAssetLoads) {
    StartManager(
        OneQuest("Marks", "", R"("$type":"Game.GlobalComponent.Qwest.StealAVehicleTask","TaskText":"Steal",
                                      "countVisualMarks":2,"markVisualType":"Vehicle")"));
    // OneQuest puts its own walking task in front, so the task under test has index 1 in the
    // message.
    EXPECT_TRUE(log->Contains(sky::LogLevel::Error,
                              "GameEventManager: Test/Quests: the quest Marks, task 1 "
                              "(StealAVehicleTask) (markVisualType) names the unknown mark "
                              "type 'Vehicle'"));
    EXPECT_EQ(Errors(), 1);
}

TEST_F(TaskKindsTest, AComboTaskCompletesOnTheFirstNewMaximumThatEqualsTheRequiredCount) {
    auto* combos = sky::SceneObject::Create("Combos")->AddComponent<ComboManager>();
    Qwest* q = Begin(OneQuest("Combo", R"("$type":"Game.GlobalComponent.Qwest.ComboTask","TaskText":"Chain",
                                          "WeaponDependent":true,"RequiredWeapon":"Fists","RequiredComboCount":3)"));
    ASSERT_NE(q, nullptr);
    auto* task = dynamic_cast<ComboTask*>(q->GetCurrentTask());
    ASSERT_NE(task, nullptr);
    // Fires the manager's events directly, without playing out a fight. `info` lives only for the
    // duration of the call, so a listener must not keep the pointer.
    auto combo = [&](WeaponNameList weapon, int mult, bool overall = false) {
        ComboManager::ComboInfo info;
        info.WeaponNameInList = weapon;
        info.ComboMultiplier = mult;
        (overall ? combos->OverallComboEvent : combos->WeaponComboEvent).Invoke(&info);
    };
    combo(WeaponNameList::Baton, 5);       // another weapon's combo
    combo(WeaponNameList::Fists, 3, true); // the overall combo is not the one listened to
    // A counted Baton combo would have left 5 here, and the overall one would have left 3 and
    // completed the quest.
    EXPECT_EQ(task->MaxComboAchieved(), 0);
    combo(WeaponNameList::Fists, 2);
    EXPECT_EQ(task->TaskStatus(), "Chain\nMax combo achieved with Fists: X2/3");
    combo(WeaponNameList::Fists, 2);
    // Repeating X2 is no new maximum, so nothing advances.
    EXPECT_TRUE(Active(q));
    combo(WeaponNameList::Fists, 3);
    EXPECT_TRUE(Completed("Combo"));
    // Finished: no longer listening.
    EXPECT_EQ(combos->WeaponComboEvent.Count(), 0);
}

TEST_F(TaskKindsTest, ARefusedTeleportIsTriedAgainEachFrameWhileTheTaskIsCurrent) {
    Qwest* q = Begin(OneQuest(
        "Jump", R"("$type":"Game.GlobalComponent.Qwest.TeleportPlayerToPositionTask","TaskText":"Jump",
                   "NextTask":{"$id":"t1","$type":"Game.GlobalComponent.Qwest.ReachPointTask","TaskText":"Go",
                     "PointPosition":{"x":10.0,"y":0.0,"z":0.0}},"targetPosition":{"x":3.0,"y":0.0,"z":4.0},
                   "targetRotarion":{"x":0.0,"y":0.0,"z":0.0,"w":1.0})"));
    ASSERT_NE(q, nullptr);
    BaseTask* teleport = q->TasksList[0];
    ASSERT_NE(teleport->NextTask, nullptr);
    // With no player set, each attempt is refused, and the task stays current instead of failing
    // or moving on.
    Steps(5); // nobody to teleport yet
    EXPECT_EQ(q->GetCurrentTask(), teleport);

    auto* body = sky::SceneObject::Create("Body")->AddComponent<HitEntity>();
    sky::SceneObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>()->SetPlayer(body);
    Steps(1);
    // The chain moves on in the first frame in which a player exists. The position is compared
    // only ten frames later.
    EXPECT_EQ(q->GetCurrentTask(), teleport->NextTask);
    Steps(10);
    EXPECT_EQ(body->transform().position(), sky::Vector3(3, 0, 4));
}

// Three markers, pick-ups of two kinds in the pool: the nearest phones are marked every 0.3 s.
TEST_F(TaskKindsTest, TheTargetSearchMarksTheNearestMatchingObjectsEveryThreeTenthsOfASecond) {
    auto* layer = sky::SceneObject::Create("Marks");
    auto* marks = layer->AddComponent<UIMarkManager>();
    marks->m_MarksData = std::make_shared<MarkListBase>();
    // The first value is the mark type, and it must match the "Pickup" given to MakeSearch below.
    marks->m_MarksData->Add(
        {"Pickup", "Mark_Item", {0.4f, 1.0f, 0.4f, 1.0f}, sky::Vector3(0.6f), {0.0f, 1.0f}, 2.0f});
    marks->m_MarkParent = layer;
    marks->m_UIMarkSimplePrefab = content::ScreenMarkTemplate;
    PoolManager& pool = PoolManager::Instance();
    // Objects are taken from the pool so that one can later be returned to it, as a collected
    // pick-up would be.
    auto place = [&](const char* templ, const sky::Vector3& at) {
        sky::SceneObject* o = pool.GetFromPool(templ);
        o->transform().SetPosition(at);
        return o;
    };
    // The case lies closer than either phone and would come first in the list if the filter let it
    // through.
    place(content::QuestTemplates::CasePickUp, {1, 0, 0});
    sky::SceneObject* far = place(content::QuestTemplates::PhonePickUp, {20, 0, 0});

    std::vector<std::unique_ptr<ISeachProcess>> processes;
    processes.push_back(MakeSearch<QuestPickUp>(
        3, "Pickup", [](QuestPickUp* p) { return p->type == QwestPickupType::Phone; }));
    // The pointer is taken before the vector is moved. The process keeps its address under its new
    // owner, so the pointer stays usable until the search is stopped.
    auto* process = static_cast<SearchProcess<QuestPickUp>*>(processes.front().get());
    sky::Ref<sky::SceneObject> search = StartSearch("Test", std::move(processes));
    // A slot is made for each of the three requested marks up front, however many targets there
    // are; slots without one report null.
    ASSERT_EQ(process->containersMarks.size(), 3u);
    auto targets = [&] {
        std::vector<sky::SceneObject*> out;
        for (const auto& c : process->containersMarks)
            out.push_back(c ? c->Target() : nullptr);
        return out;
    };
    Steps(1); // the first pass runs at the first step
    EXPECT_EQ(targets(), (std::vector<sky::SceneObject*>{far, nullptr, nullptr}));

    sky::SceneObject* near = place(content::QuestTemplates::PhonePickUp, {5, 0, 0});
    Steps(10); // 0.2 s: not yet
    EXPECT_EQ(targets(), (std::vector<sky::SceneObject*>{far, nullptr, nullptr}));
    // Together with the ten frames before, this makes 0.32 s since the first pass, just over the
    // 0.3 s interval. The new phone is nearer, so it takes the first slot and pushes the far one
    // to the second.
    Steps(6);
    EXPECT_EQ(targets(), (std::vector<sky::SceneObject*>{near, far, nullptr}));

    pool.ReturnToPool(near);
    // 15 frames are 0.3 s, enough for the next pass. The returned phone drops out and the far one
    // moves up.
    Steps(15);
    EXPECT_EQ(targets(), (std::vector<sky::SceneObject*>{far, nullptr, nullptr}));

    const size_t before = marks->m_DinamicMarks.size();
    StopSearch(search);
    Steps(1);
    // All three marks go, including the two without a target, since each slot held its mark for as
    // long as the search ran.
    EXPECT_EQ(marks->m_DinamicMarks.size(), before - 3);
    EXPECT_EQ(Errors(), 0);
}

} // namespace
} // namespace queststest
