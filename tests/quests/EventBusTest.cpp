/*
 * Checks how an event raised on the manager's bus reaches the active quests and achievements. The
 * recording listeners add to one shared journal as they are called, so comparing it with an exact
 * list proves both who heard an event and in which order. The fixture builds three quests of one
 * task each and an achievement, and none of them is in the manager's lists until a test calls
 * Activate. A listener can carry a callback that runs inside the kill event, which lets a test
 * change the manager, raise another event or throw in the middle of a delivery.
 */
#include "QuestFixture.h"

#include "quests/Achievement.h"

#include <functional>
#include <stdexcept>

namespace queststest {
namespace {

// Writes what reaches it, as "who:event[:argument]".
struct Journal {
    std::vector<std::string> lines;
};

// A task or an achievement that notes each event it hears as "who:event[:cause]".
template <class Base> struct Recording : Base {
    Recording(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
    // Held by reference, so listeners built on the same journal write one common sequence and
    // their order can be compared.
    Journal& journal;
    std::string name;
    // Left empty, the kill event is only noted. The callback runs after the note, so this
    // listener's line precedes whatever the callback causes, even when it throws.
    std::function<void()> onKill; // runs inside NpcKilledEvent
    void Note(const std::string& e) { journal.lines.push_back(name + ":" + e); }
    // The kind is noted as its number because the two audiences hear different values: raising
    // Drowing gives "PlayerDead:0" at the quest and "PlayerDead:1" at the achievement.
    void PlayerDeadEvent(DethType t) override { Note("PlayerDead:" + std::to_string(static_cast<int>(t))); }
    void NpcKilledEvent(const sky::Vector3&, Faction, HitEntity*, HitEntity*) override {
        Note("NpcKilled");
        if (onKill) onKill();
    }
    void PickedQwestItemEvent(const sky::Vector3&, QwestPickupType, BaseTask*) override {
        Note("PickedQwestItem");
    }
    void PointReachedEvent(const sky::Vector3&, BaseTask*) override { Note("PointReached"); }
    void PointReachedByVehicleEvent(const sky::Vector3&, BaseTask*, DrivableVehicle*) override {
        Note("PointReachedByVehicle");
    }
    void GetIntoVehicleEvent(DrivableVehicle*) override { Note("GetIntoVehicle"); }
    void GetOutVehicleEvent(DrivableVehicle*) override { Note("GetOutVehicle"); }
    void PickUpCollectionEvent(const std::string&) override { Note("PickUpCollection"); }
    void GetLevelEvent(int) override { Note("GetLevel"); }
    void GetShopEvent() override { Note("GetShop"); }
    void VehicleDrawingEvent(DrivableVehicle*) override { Note("VehicleDrawing"); }
    void BuyItemEvent(GameItem*) override { Note("BuyItem"); }
};
using RecordingTask = Recording<BaseTask>;
using RecordingAchievement = Recording<Achievement>;

class EventBusTest : public QuestTest {
protected:
    void SetUp() override {
        QuestTest::SetUp();
        // An empty array loads no quests, so the journal shows just the quests made below.
        StartManager("[]");
        for (int i = 0; i < 3; ++i) {
            tasks.push_back(std::make_unique<RecordingTask>(journal, "Q" + std::to_string(i)));
            // The quest receives a raw pointer while `tasks` keeps the ownership. The pointer
            // stays valid as the vector grows, because only the unique_ptr moves.
            quests.push_back(std::make_unique<Qwest>(std::vector<BaseTask*>{tasks.back().get()}));
            quests.back()->Name = "Q" + std::to_string(i);
        }
        achievement =
            sky::SceneObject::Create("Achievement")->AddComponent<RecordingAchievement>(journal, "A");
    }
    // Fills the manager's lists directly instead of starting the quests, so the order of the
    // indices is the order of delivery. Each call also adds the achievement; a second call in one
    // test would list it twice.
    void Activate(std::initializer_list<int> indices) {
        for (int i : indices)
            manager->ActiveQwests.push_back(quests[static_cast<size_t>(i)].get());
        manager->activeAchievements.push_back(achievement);
    }
    IEvent& Bus() { return GameEventManager::Instance().Event(); }

    // Members are destroyed in reverse order: the quests go before the tasks they point to, and
    // the tasks before the journal they refer to.
    Journal journal;
    std::vector<std::unique_ptr<RecordingTask>> tasks;
    std::vector<std::unique_ptr<Qwest>> quests;
    RecordingAchievement* achievement = nullptr;
};

TEST_F(EventBusTest, EachEventGoesWhereTheRoutingTableSends_QuestsFirst) {
    Activate({0});
    struct Case {
        std::function<void(IEvent&)> raise;
        // The complete journal after the event. A listener that should stay silent is checked too:
        // GetShopEvent must leave no "Q0" line.
        std::vector<std::string> reached;
    };
    const Case cases[] = {
        // Quests never learn how the hero died.
        {[](IEvent& e) { e.PlayerDeadEvent(DethType::Drowing); }, {"Q0:PlayerDead:0", "A:PlayerDead:1"}},
        {[](IEvent& e) { e.NpcKilledEvent({}, Faction::Gang, nullptr, nullptr); },
         {"Q0:NpcKilled", "A:NpcKilled"}},
        {[](IEvent& e) { e.PickedQwestItemEvent({}, QwestPickupType::Phone, nullptr); },
         {"Q0:PickedQwestItem", "A:PickedQwestItem"}},
        {[](IEvent& e) { e.PointReachedEvent({}, nullptr); }, {"Q0:PointReached", "A:PointReached"}},
        {[](IEvent& e) { e.PointReachedByVehicleEvent({}, nullptr, nullptr); },
         {"Q0:PointReachedByVehicle", "A:PointReachedByVehicle"}},
        {[](IEvent& e) { e.GetIntoVehicleEvent(nullptr); }, {"Q0:GetIntoVehicle", "A:GetIntoVehicle"}},
        {[](IEvent& e) { e.GetOutVehicleEvent(nullptr); }, {"Q0:GetOutVehicle", "A:GetOutVehicle"}},
        {[](IEvent& e) { e.PickUpCollectionEvent("Velmora"); }, {"A:PickUpCollection"}},
        {[](IEvent& e) { e.GetLevelEvent(3); }, {"A:GetLevel"}},
        {[](IEvent& e) { e.GetShopEvent(); }, {"A:GetShop"}},
        {[](IEvent& e) { e.VehicleDrawingEvent(nullptr); }, {"A:VehicleDrawing"}},
        {[](IEvent& e) { e.BuyItemEvent(nullptr); }, {"Q0:BuyItem"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Without this the lines of earlier cases would still stand in front of the current ones.
        journal.lines.clear();
        cases[i].raise(Bus());
        EXPECT_EQ(journal.lines, cases[i].reached) << "event " << i + 1;
    }
}

TEST_F(EventBusTest, WhileATimedQuestRunsOnlyItsTaskAndTheAchievementsHearTheBus) {
    Activate({0, 1, 2});
    // Quests 0 and 2 stay in the active list, so their silence comes from the timed quest alone.
    manager->CurrentTimeQwest = quests[1].get();
    Bus().NpcKilledEvent({}, Faction::Civilian, nullptr, nullptr);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Q1:NpcKilled", "A:NpcKilled"}));

    // The filter is asked anew for each quest: once the timed quest ends, the quests after it hear the
    // rest of the same event.
    journal.lines.clear();
    // Quest 0 has already been passed over when quest 1 clears the timed quest, so it misses the
    // event, while quest 2 is asked afterwards and hears it.
    tasks[1]->onKill = [this] { manager->CurrentTimeQwest = nullptr; };
    Bus().NpcKilledEvent({}, Faction::Civilian, nullptr, nullptr);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Q1:NpcKilled", "Q2:NpcKilled", "A:NpcKilled"}));
}

TEST_F(EventBusTest, DeliveryRunsOverSnapshotsWhileHandlersEndAndStartQuests) {
    Activate({0, 1});
    // Quest 0 completes inside the event and quest 2 starts: quest 1 and the achievement still hear it,
    // quest 2 not yet.
    tasks[0]->onKill = [this] {
        // Moving to no task completes the quest and takes it out of the active list while the
        // event is still being delivered. A loop over the live list could then skip quest 1.
        quests[0]->MoveToTask(nullptr);
        manager->ActiveQwests.push_back(quests[2].get());
    };
    Bus().NpcKilledEvent({}, Faction::Police, nullptr, nullptr);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Q0:NpcKilled", "Q1:NpcKilled", "A:NpcKilled"}));
    EXPECT_FALSE(Active(quests[0].get()));
    EXPECT_TRUE(Completed("Q0"));

    journal.lines.clear();
    // Quest 0 still has its callback, but being inactive it no longer runs it, so quest 2 is not
    // added a second time.
    Bus().NpcKilledEvent({}, Faction::Police, nullptr, nullptr);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Q1:NpcKilled", "Q2:NpcKilled", "A:NpcKilled"}));
}

TEST_F(EventBusTest, AnEventRaisedInsideAHandlerIsDeliveredAtOnce) {
    Activate({0, 1});
    // The inner event runs through all its listeners before quest 1 hears of the kill. It cannot
    // recurse, since the vehicle handler only notes.
    tasks[0]->onKill = [this] { Bus().GetIntoVehicleEvent(nullptr); };
    Bus().NpcKilledEvent({}, Faction::Gang, nullptr, nullptr);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"Q0:NpcKilled", "Q0:GetIntoVehicle", "Q1:GetIntoVehicle",
                                        "A:GetIntoVehicle", "Q1:NpcKilled", "A:NpcKilled"}));
}

TEST_F(EventBusTest, AThrowingHandlerEndsTheDeliveryAndWithoutAManagerRaisingThrows) {
    Activate({0, 1});
    tasks[0]->onKill = [] { throw std::runtime_error("handler failed"); };
    // The exception passes through the bus to the caller. Quest 0 had noted the event before
    // throwing; quest 1 and the achievement are not reached.
    EXPECT_THROW(Bus().NpcKilledEvent({}, Faction::Gang, nullptr, nullptr), std::runtime_error);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Q0:NpcKilled"}));

    engine->DestroyImmediate(manager->sceneObject());
    // A bus of its own is needed here, because Bus() would already have to go through the
    // destroyed manager's instance.
    GameEventManager::GameEvent bus;
    try {
        bus.GetShopEvent();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "GameEventManager is not initialized");
    }
}

} // namespace
} // namespace queststest
