#include "content/quests/CityQuests.h"

#include "content/Content.h"
#include "content/city/CityBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "quests/GameEventManager.h"
#include "quests/QwestMaker.h"
#include "quests/QwestPoints.h"
#include "quests/QwestProfile.h"
#include "quests/TaskNode.h"

using sky::SceneObject;
using sky::Vector3;

namespace content {

namespace {

void AddTrigger(SceneObject& o, float radius) {
    auto* s = o.AddComponent<sky::SphereCollider>();
    s->SetRadius(radius);
    s->SetTrigger(true);
}

// The crossing of the streets `x` and `z` blocks from the city's centre.
Vector3 Crossing(int x, int z) {
    return {static_cast<float>(x) * CityPlan::BlockPitch, 0.0f, static_cast<float>(z) * CityPlan::BlockPitch};
}

std::string OneLineDialog(const std::string& name, const std::string& actor, const std::string& text) {
    return R"({"DialogName":")" + name + R"(","Replics":[{"Actor":")" + actor + R"(","Replica":")" + text +
           R"("}]})";
}

SceneObject* Node(const std::string& name, SceneObject* parent, const Vector3& at) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform().SetPosition(at);
    return o;
}

QwestNode* Quest(const std::string& name, SceneObject* parent, const Vector3& start, SceneObject* mark,
                 const std::string& title) {
    auto* node = Node(name, parent, start)->AddComponent<QwestNode>();
    node->QwestTitle = title;
    node->MMMark = mark;
    node->AdditionalPointRadius = 1.0f;
    return node;
}

ReachPointTaskNode* Reach(QwestNode* quest, const std::string& name, const Vector3& at,
                          const std::string& text) {
    auto* node = Node(name, quest->sceneObject(), at)->AddComponent<ReachPointTaskNode>();
    node->TaskText = text;
    node->AdditionalPointRadius = 2.0f;
    return node;
}

void Chain(std::initializer_list<TaskNode*> nodes) {
    TaskNode* prev = nullptr;
    for (TaskNode* node : nodes) {
        if (prev) {
            prev->NextTask = node;
            node->PrevTask = prev;
        }
        prev = node;
    }
}

} // namespace

void BuildQuestTree(SceneObject* manager) {
    SceneObject* maker = SceneObject::Create("QwestMaker", manager);
    maker->AddComponent<QwestMaker>();
    SceneObject* container = SceneObject::Create("Qwests", maker);
    SceneObject* marks = manager->FindChild("MapMarks");
    auto mark = [marks](int i) { return marks ? marks->transform().GetChild(i)->sceneObject() : nullptr; };

    // A walk over two crossings east of the centre; its follow-up sends the hero round a block twice.
    QwestNode* firstSteps =
        Quest("FirstSteps", container, Crossing(0, 0) + Vector3(6, 0, 6), mark(0), "First steps");
    firstSteps->Rewards.MoneyReward = 500;
    firstSteps->Rewards.ExperienceReward = 200;
    firstSteps->ShowQwestCompletePanel = true;
    firstSteps->StartDialog =
        OneLineDialog("FirstStepsStart", "Mara", "Welcome to the city. Walk to the crossing east of here.");
    firstSteps->EndDialog = OneLineDialog("FirstStepsEnd", "Mara", "Good. You know your way around now.");
    Chain({Reach(firstSteps, "ToEastCrossing", Crossing(1, 0), "Walk to the east crossing"),
           Reach(firstSteps, "ToNorthEastCrossing", Crossing(1, 1), "Go on to the next crossing north")});

    QwestNode* cityTour =
        Quest("CityTour", firstSteps->sceneObject(), Crossing(1, 1) + Vector3(6, 0, 6), mark(1), "City tour");
    cityTour->Rewards.MoneyReward = 1000;
    cityTour->Rewards.ExperienceReward = 400;
    cityTour->Rewards.RelationRewards = {{Faction::Police, 2.0f}};
    cityTour->ShowQwestCompletePanel = true;
    ReachPointTaskNode* tourA = Reach(cityTour, "TourNorth", Crossing(1, 2), "Run to the crossing north");
    ReachPointTaskNode* tourB = Reach(cityTour, "TourWest", Crossing(0, 2), "Run to the crossing west");
    ReachPointTaskNode* tourC = Reach(cityTour, "TourBack", Crossing(0, 1), "Come back south");
    auto* laps = Node("Laps", cityTour->sceneObject(), Crossing(0, 1))->AddComponent<CounterTaskNode>();
    laps->TaskText = "Once more round the block";
    laps->Counts = 2;
    laps->ReturnTask = tourA;
    laps->DialogData = OneLineDialog("CityTourLap", "Mara", "Once more, faster.");
    Chain({tourA, tourB, tourC, laps});

    // A timed errand across the west of the city; its second leg adds half a minute.
    QwestNode* courier = Quest("Courier", container, Crossing(-1, 0) + Vector3(6, 0, -6), mark(2), "Courier");
    courier->TimerValue = 90.0f;
    courier->Rewards.MoneyReward = 800;
    courier->Rewards.ExperienceReward = 300;
    courier->ShowQwestCompletePanel = true;
    courier->StartDialog = OneLineDialog("CourierStart", "Dex",
                                         "The parcel has to be two blocks west before the clock runs out.");
    ReachPointTaskNode* pickUp = Reach(courier, "PickUpParcel", Crossing(-2, 0), "Pick up the parcel");
    ReachPointTaskNode* deliver = Reach(courier, "DeliverParcel", Crossing(-2, -2), "Deliver the parcel");
    deliver->AdditionalTimer = 30.0f;
    Chain({pickUp, deliver});

    // A run that can be made again and again.
    QwestNode* run =
        Quest("MorningRun", container, Crossing(0, -1) + Vector3(6, 0, 6), mark(3), "Morning run");
    run->RepeatableQuest = true;
    run->Rewards.MoneyReward = 100;
    Chain({Reach(run, "RunOut", Crossing(1, -1), "Run to the crossing east"),
           Reach(run, "RunBack", Crossing(0, -1) + Vector3(6, 0, 6), "Run back")});
}

GameEventManager* AddQuests(SceneObject* parent) {
    SceneObject* o = SceneObject::Create("GameEventManager", parent);
    const bool wasActive = o->activeSelf();
    o->SetActive(false);
    auto* manager = o->AddComponent<GameEventManager>();
    manager->SerializedQwests = CityQuestsAsset;
    manager->QwestStartPrefab = QuestTemplates::Start;
    manager->QwestPointPrefab = QuestTemplates::Point;
    manager->QwestVehiclePointPrefab = QuestTemplates::VehiclePoint;
    SceneObject* marks = SceneObject::Create("MapMarks", o);
    for (int i = 0; i < 4; ++i)
        SceneObject::Create("QuestMark_" + std::to_string(i), marks);
    manager->MapMarksListTransform = marks;
    // Follows the marked quest's current target.
    manager->MMMark = SceneObject::Create("QuestTargetMark", o);
    BuildQuestTree(o);
    o->SetActive(wasActive);
    return manager;
}

QuestCounts CountQuests() {
    QuestCounts counts;
    const GameEventManager* manager = GameEventManager::Find();
    if (!manager) return counts;
    counts.read = static_cast<int>(manager->AllQwests().size());
    counts.available = static_cast<int>(manager->AvailableQwests().size());
    counts.active = static_cast<int>(manager->ActiveQwests.size());
    const QwestProfile::StatusTable status = QwestProfile::QwestStatus();
    for (const Qwest* q : manager->AllQwests())
        if (status.Find(q->Name)) ++counts.completed;
    return counts;
}

} // namespace content

CONTENT_REGISTER {
    using content::QuestTemplates::Point;
    using content::QuestTemplates::Start;
    using content::QuestTemplates::VehiclePoint;
    sky::Engine::RegisterTemplate(Start, [](SceneObject& o) {
        o.AddComponent<QwestStart>();
        content::AddTrigger(o, 1.0f);
    });
    sky::Engine::RegisterTemplate(Point, [](SceneObject& o) {
        o.AddComponent<QwestPoint>();
        content::AddTrigger(o, 1.0f);
    });
    sky::Engine::RegisterTemplate(VehiclePoint, [](SceneObject& o) {
        o.AddComponent<QwestVehiclePoint>();
        content::AddTrigger(o, 2.0f);
    });
}
