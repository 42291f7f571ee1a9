/*
 * Builds the first city's quests, achievements and quest manager as scene objects. AddQuests
 * creates the manager switched off, puts the map marks, the quest tree, the spontaneous-quest
 * roller and the achievements under it, then restores its active state. The order matters, because
 * BuildQuestTree finds the marks by name and the roller's branches are looked up in the finished
 * tree. In the tree, tasks are children of their quest linked in order by Chain, and a follow-up
 * quest is a child of the quest before it. AddOfferCandidates fills the offer lists separately
 * from the item catalogue, and CountQuests reads the result back.
 */
#include "content/quests/CityQuests.h"

#include "content/Content.h"
#include "content/city/CityBuilder.h"
#include "content/items/ItemCatalogue.h"
#include "frontend/MarkForMiniMap.h"
#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "items/PickUpKinds.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "quests/AchievementKinds.h"
#include "quests/GameEventManager.h"
#include "quests/QuestEnums.h"
#include "quests/QwestMaker.h"
#include "quests/QwestPoints.h"
#include "quests/QwestProfile.h"
#include "quests/StartSpontaiousQuest.h"
#include "quests/TaskNode.h"

using sky::SceneObject;
using sky::Vector3;

namespace content {

namespace {

// The sphere is a trigger, so it detects whoever enters it without standing in his way. The
// templates at the end of the file use it for points and pick-ups.
void AddTrigger(SceneObject& o, float radius) {
    auto* s = o.AddComponent<sky::SphereCollider>();
    s->SetRadius(radius);
    s->SetTrigger(true);
}

// The crossing of the streets `x` and `z` blocks from the city's centre.
Vector3 Crossing(int x, int z) {
    // East is +x and north is +z, at ground height 0. Crossing(1, -2) is one block pitch east and
    // two pitches south of the centre.
    return {static_cast<float>(x) * CityPlan::BlockPitch, 0.0f, static_cast<float>(z) * CityPlan::BlockPitch};
}

// Puts the strings into the JSON as they are, without escaping, so name, actor and text must hold
// no double quotes, backslashes or line breaks. The result is a dialog with a single reply.
std::string OneLineDialog(const std::string& name, const std::string& actor, const std::string& text) {
    return R"({"DialogName":")" + name + R"(","Replics":[{"Actor":")" + actor + R"(","Replica":")" + text +
           R"("}]})";
}

// The position is set in world space after parenting, so callers pass city coordinates even for a
// task whose quest stands elsewhere.
SceneObject* Node(const std::string& name, SceneObject* parent, const Vector3& at) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform().SetPosition(at);
    return o;
}

// The parent decides the quest's place in the tree: the container for a quest of its own, another
// quest's object for a follow-up. A null mark is allowed and leaves the quest without a map mark.
QwestNode* Quest(const std::string& name, SceneObject* parent, const Vector3& start, SceneObject* mark,
                 const std::string& title) {
    auto* node = Node(name, parent, start)->AddComponent<QwestNode>();
    node->QwestTitle = title;
    node->MMMark = mark;
    node->AdditionalPointRadius = 1.0f;
    return node;
}

// A task on foot, made a child of its quest. It gets a radius of 2, twice that of a quest's start,
// and is not part of the task order until Chain links it.
ReachPointTaskNode* Reach(QwestNode* quest, const std::string& name, const Vector3& at,
                          const std::string& text) {
    auto* node = Node(name, quest->sceneObject(), at)->AddComponent<ReachPointTaskNode>();
    node->TaskText = text;
    node->AdditionalPointRadius = 2.0f;
    return node;
}

// For the kinds of task that need more than a place and a text. The typed pointer lets the caller
// fill in the kind's own fields; Kind has to be a TaskNode for Chain to take it.
template <class Kind>
Kind* Task(QwestNode* quest, const std::string& name, const Vector3& at, const std::string& text) {
    auto* node = Node(name, quest->sceneObject(), at)->AddComponent<Kind>();
    node->TaskText = text;
    return node;
}

// A quest that ends in an offer to buy. The car flag picks the reward's kind, true for a car and
// false for a weapon, but no particular item is named here.
QuestNodeBuyItem* OfferQuest(const std::string& name, SceneObject* parent, const Vector3& start, bool car,
                             const std::string& title) {
    auto* node = Node(name, parent, start)->AddComponent<QuestNodeBuyItem>();
    node->QwestTitle = title;
    node->AdditionalPointRadius = 1.0f;
    node->BuyItemReward.isBuyRewardActive = true;
    node->BuyItemReward.rewardIsACarNotAWeapon = car;
    return node;
}

// Links the tasks both ways in the order given: {a, b, c} sets a's next to b, b's next to c, and
// the previous links in reverse. The first task's PrevTask and the last one's NextTask are not
// touched, so they keep their defaults as the ends of the chain.
void Chain(std::initializer_list<TaskNode*> nodes) {
    TaskNode* prev = nullptr;
    for (TaskNode* node : nodes) {
        // The first node has no predecessor, so a list of one task writes no links at all.
        if (prev) {
            prev->NextTask = node;
            node->PrevTask = prev;
        }
        prev = node;
    }
}

// The name serves three times: as the object's name, as the title and as the picture's file name.
// "Veteran" looks for "Achievements/Veteran", so renaming an achievement means renaming its
// picture too.
template <class Kind>
Kind* AddAchievement(SceneObject* list, const std::string& name, const std::string& description, int money,
                     int experience) {
    auto* a = SceneObject::Create(name, list)->AddComponent<Kind>();
    a->achievementName = name;
    a->achievementDiscription = description;
    a->achievementPicture = "Achievements/" + name;
    a->Rewards.MoneyReward = money;
    a->Rewards.ExperienceReward = experience;
    return a;
}

// The achievements, under the quest manager that loads, saves and feeds them.
void AddAchievements(SceneObject* manager) {
    SceneObject* list = SceneObject::Create("Achievements", manager);
    // The figures in the descriptions are only text. No target count is passed on from here, so
    // the wording has to be kept in step with what each kind counts.
    AddAchievement<KillAchievement>(list, "Hundred Down", "Take down 100 people.", 5000, 1000);
    AddAchievement<DieAchievment>(list, "Nine Lives Plus One", "Die 10 times.", 1000, 200);
    AddAchievement<GetLevellAchievement>(list, "Veteran", "Reach level 20.", 10000, 0);
    AddAchievement<GetStoreAchievement>(list, "Regular Customer", "Buy 10 times in the shop.", 2000, 300);
    AddAchievement<TaxiDriverAchievement>(list, "Cabbie", "Drive a taxi for 10 minutes.", 3000, 500);
    auto* thief =
        AddAchievement<CarThiefAchievement>(list, "Car Collector", "Steal each of these cars.", 4000, 800);
    // This kind takes its targets from a list, so the helper's typed result is kept to fill it in;
    // the suicide achievement below does the same with kinds of death.
    thief->carsYouNeed = {VehicleList::F80Guard, VehicleList::Pregunta, VehicleList::Alpine};
    auto* ways = AddAchievement<SuicideAchievment>(list, "Many Ways Down",
                                                   "Drown, fall, blow up and get shot.", 2500, 500);
    ways->deathYouNeed = {DethType::Drowing, DethType::Falling, DethType::Explosion, DethType::Shooting};
    AddAchievement<DrownTankAchievement>(list, "Submarine", "Drive a tank into deep water.", 1000, 200);
    AddAchievement<GetVelmoraCollectionAchievement>(list, "Velmora Set", "Find every Velmora.", 3000, 600);
    AddAchievement<GetTendrelCollectionAchievement>(list, "Tendrel Set", "Find every Tendrel.", 3000, 600);
    AddAchievement<GetQuorletCollectionAchievement>(list, "Quorlet Set", "Find every Quorlet.", 3000, 600);
}

} // namespace

// Expects the map marks under the manager already. The names "Qwests", "CarDeal" and "GunDeal" are
// looked up again by AddQuests, so they must change in both places.
void BuildQuestTree(SceneObject* manager) {
    SceneObject* maker = SceneObject::Create("QwestMaker", manager);
    maker->AddComponent<QwestMaker>();
    SceneObject* container = SceneObject::Create("Qwests", maker);
    SceneObject* marks = manager->FindChild("MapMarks");
    // Without a MapMarks child every quest gets a null mark and the tree is still built. With one,
    // the index must name an existing child; AddQuests makes four, for indices 0 to 3.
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
    // A braced list is evaluated left to right, so the task objects are also created in walking
    // order: first to (1, 0), then north to (1, 1).
    Chain({Reach(firstSteps, "ToEastCrossing", Crossing(1, 0), "Walk to the east crossing"),
           Reach(firstSteps, "ToNorthEastCrossing", Crossing(1, 1), "Go on to the next crossing north")});

    // Parented to the first quest's object instead of the container, which makes it the follow-up.
    // It starts beside crossing (1, 1), where the first quest's last task ends.
    QwestNode* cityTour =
        Quest("CityTour", firstSteps->sceneObject(), Crossing(1, 1) + Vector3(6, 0, 6), mark(1), "City tour");
    cityTour->Rewards.MoneyReward = 1000;
    cityTour->Rewards.ExperienceReward = 400;
    cityTour->Rewards.RelationRewards = {{Faction::Police, 2.0f}};
    cityTour->ShowQwestCompletePanel = true;
    ReachPointTaskNode* tourA = Reach(cityTour, "TourNorth", Crossing(1, 2), "Run to the crossing north");
    ReachPointTaskNode* tourB = Reach(cityTour, "TourWest", Crossing(0, 2), "Run to the crossing west");
    ReachPointTaskNode* tourC = Reach(cityTour, "TourBack", Crossing(0, 1), "Come back south");
    // The lap counter stands on the same crossing as the task before it, so it adds no walk of its
    // own. ReturnTask leads back to the first leg, against the forward links, and the round runs
    // (1, 2), (0, 2), (0, 1). As the last node in the chain it has no next task.
    auto* laps = Node("Laps", cityTour->sceneObject(), Crossing(0, 1))->AddComponent<CounterTaskNode>();
    laps->TaskText = "Once more round the block";
    laps->Counts = 2;
    laps->ReturnTask = tourA;
    laps->DialogData = OneLineDialog("CityTourLap", "Mara", "Once more, faster.");
    Chain({tourA, tourB, tourC, laps});

    // A timed errand across the west of the city; its second leg adds half a minute.
    QwestNode* courier = Quest("Courier", container, Crossing(-1, 0) + Vector3(6, 0, -6), mark(2), "Courier");
    // The first leg is one block west and the second two blocks south. With the 30 seconds the
    // second leg adds, the whole errand has 90 + 30 = 120 seconds.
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
    // The last point is exactly the quest's start position, so the hero finishes where the run can
    // be taken up again.
    Chain({Reach(run, "RunOut", Crossing(1, -1), "Run to the crossing east"),
           Reach(run, "RunBack", Crossing(0, -1) + Vector3(6, 0, 6), "Run back")});

    // A car taken from the street, driven to the docks and left there.
    QwestNode* joyRide = Quest("JoyRide", container, Crossing(1, -2) + Vector3(6, 0, 6), nullptr, "Joy ride");
    joyRide->Rewards.MoneyReward = 1500;
    joyRide->Rewards.ExperienceReward = 300;
    auto* steal =
        Task<StealAVehicleTaskNode>(joyRide, "StealACar", Crossing(1, -2), "Take a car from the street");
    steal->VehicleType = VehicleType::Car;
    steal->MarksCount = 3;
    steal->MarksType = "Enter";
    auto* drive =
        Task<DriveToPointTaskNode>(joyRide, "DriveToDocks", Crossing(3, -2), "Drive it to the docks");
    // Points reached by car get a radius of 4, against the 2 that Reach gives to points on foot.
    drive->PointRadius = 4.0f;
    auto* leave =
        Task<LeaveACarAtPointTaskNode>(joyRide, "LeaveItThere", Crossing(3, -3), "Leave the car by the pier");
    leave->PointRadius = 4.0f;
    leave->AtPointDialog = OneLineDialog("JoyRideAtPier", "Dex", "Here. Get out and walk away.");
    Chain({steal, drive, leave});

    // The gang's phones, taken from its members.
    QwestNode* parcels =
        Quest("LostParcels", container, Crossing(-2, -1) + Vector3(6, 0, 6), nullptr, "Lost phones");
    parcels->Rewards.MoneyReward = 1200;
    // A negative relation, unlike the police bonus of the city tour: taking the phones costs the
    // hero standing with the gang.
    parcels->Rewards.RelationRewards = {{Faction::Gang, -1.0f}};
    ReachPointTaskNode* findGang = Reach(parcels, "FindTheGang", Crossing(-3, -1), "Find the gang");
    auto* collect =
        Task<CollectItemTaskNode>(parcels, "TakeThePhones", Crossing(-3, -1), "Take their phones");
    // Reaching the gang and taking the phones share crossing (-3, -1), so the second task begins
    // where the first ends. The pick-up type matches the one the phone template sets at the end of
    // the file.
    collect->ItemCount = 3;
    collect->QwestPickupType = QwestPickupType::Phone;
    collect->TagetFaction = Faction::Gang;
    Chain({findGang, collect});

    // A warm-up combo, then a massacre with a lent rifle.
    QwestNode* fight =
        Quest("StreetFight", container, Crossing(0, 3) + Vector3(6, 0, 6), nullptr, "Street fight");
    fight->Rewards.MoneyReward = 2000;
    fight->Rewards.ExperienceReward = 500;
    auto* combo = Task<ComboTaskNode>(fight, "WarmUp", Crossing(0, 3), "Chain three kills");
    combo->WeaponDependent = false;
    combo->RequiredComboCount = 3;
    auto* massacre = Task<MassacreTaskNode>(fight, "CleanUp", Crossing(0, 3), "Clear the street");
    massacre->WeaponItemID = ItemIds::Ak74;
    massacre->RequiredVictimsCount = 15;
    Chain({combo, massacre});

    // A shotgun bought with the money given for it, then off to the range.
    QwestNode* gear = Quest("GearUp", container, Crossing(-1, -3) + Vector3(6, 0, 6), nullptr, "Gear up");
    gear->Rewards.ExperienceReward = 250;
    auto* buy = Task<BuyGameItemTaskNode>(gear, "BuyAShotgun", Crossing(-1, -3), "Buy a shotgun in the shop");
    buy->ItemID = ItemIds::Shotgun;
    // The money belongs to this task and comes before it starts, so the purchase does not depend
    // on what the hero has saved. The quest itself rewards experience and sets no money.
    buy->AddMoneyBeforeStartTask = 2000;
    auto* teleport =
        Task<TeleportPlayerToPositionTaskNode>(gear, "GoToRange", Crossing(-1, -3), "Off to the range");
    // The flag makes the teleport read its goal from m_TargetPoint, so the two are set together.
    // The entrance is a child of the teleport's own node but stands at the range, and the next
    // task's point is 6 units east of it.
    teleport->m_LoadPositionFromTargetTransform = true;
    teleport->m_TargetPoint =
        Node("RangeEntrance", teleport->sceneObject(), Crossing(-3, -3) + Vector3(4, 0, 4));
    Chain({buy, teleport,
           Reach(gear, "RangeTarget", Crossing(-3, -3) + Vector3(10, 0, 4), "Walk to the targets")});

    // The spontaneous quests: each ends with an offer of what it let the hero try.
    QuestNodeBuyItem* carDeal = OfferQuest("CarDeal", container, Crossing(2, 0), true, "Test drive");
    auto* meet = Task<ReachPointTaskNodeBuyItem>(carDeal, "MeetDealer", Crossing(2, 0) + Vector3(6, 0, -6),
                                                 "Meet the car dealer");
    meet->AdditionalPointRadius = 1.0f;
    auto* use = Task<UseAVehicleTaskNode>(carDeal, "TestDrive", Crossing(2, 0), "Get into the dealer's car");
    // The car appears 4 units south of the dealer's meeting point, at z offset -10 against -6. The
    // spot is a child of the task, so the task node has to be created first.
    use->carSpawnPointPosition = Node("DealerCar", use->sceneObject(), Crossing(2, 0) + Vector3(6, 0, -10));
    use->MarksCount = 1;
    use->MarksType = "Enter";
    auto* round =
        Task<DriveToPointTaskNodeBuyItem>(carDeal, "DriveRound", Crossing(2, 2), "Take it round the block");
    round->PointRadius = 4.0f;
    // The same place and radius as the first meeting, so the drive ends at the dealer.
    auto* back = Task<FinishDrivingAndBuyingQuestNode>(
        carDeal, "BringItBack", Crossing(2, 0) + Vector3(6, 0, -6), "Bring it back to the dealer");
    back->AdditionalPointRadius = 1.0f;
    Chain({meet, use, round, back});

    QuestNodeBuyItem* gunDeal =
        OfferQuest("GunDeal", container, Crossing(-2, 1), false, "Try before you buy");
    auto* dealer = Task<ReachPointTaskNodeBuyItem>(
        gunDeal, "MeetArmsDealer", Crossing(-2, 1) + Vector3(6, 0, 6), "Meet the arms dealer");
    // Unlike the massacre in the street fight, no weapon id is set here: which gun is tried is
    // left open, and the candidates come from AddOfferCandidates.
    auto* tryIt =
        Task<MassacareBuyItemNode>(gunDeal, "TryItOut", Crossing(-2, 1), "Try the gun on the street");
    tryIt->RequiredVictimsCount = 10;
    tryIt->MarksCount = 3;
    auto* giveBack = Task<ReachPointTaskNodeBuyItem>(
        gunDeal, "BackToDealer", Crossing(-2, 1) + Vector3(6, 0, 6), "Bring the gun back to the dealer");
    giveBack->AdditionalPointRadius = 1.0f;
    Chain({dealer, tryIt, giveBack});
}

// Does nothing unless both the spontaneous-quest object and the items manager exist, so it has to
// be called after AddQuests and after the catalogue is built.
void AddOfferCandidates() {
    StartSpontaiousQuest* spontaneous = StartSpontaiousQuest::Find();
    const ItemsManager* items = ItemsManager::Instance();
    if (!spontaneous || !items) return;
    // Both lists are emptied first, so a second call replaces the candidates instead of doubling
    // them.
    spontaneous->bunchOfWeaponRewards.clear();
    spontaneous->bunchOfVehicleRewards.clear();
    // An id the catalogue does not know is skipped, so the list may end up shorter than four.
    for (int id : {ItemIds::Shotgun, ItemIds::Ak74, ItemIds::Minigun, ItemIds::Blaster})
        if (GameItem* item = items->GetItem(id)) spontaneous->bunchOfWeaponRewards.push_back(item);
    // The car candidates are the six ids that follow Garage, from Garage + 1 to Garage + 6.
    // Inserting other items into that range would put them on offer as vehicles.
    for (int id = ItemIds::Garage + 1; id <= ItemIds::Garage + 6; ++id)
        if (GameItem* item = items->GetItem(id)) spontaneous->bunchOfVehicleRewards.push_back(item);
}

// Returns the manager fully wired. Its children find each other by name while they are built, so
// the steps below cannot be reordered freely.
GameEventManager* AddQuests(SceneObject* parent) {
    SceneObject* o = SceneObject::Create("GameEventManager", parent);
    const bool wasActive = o->activeSelf();
    // Switched off while it is put together, so that no component wakes before its fields are set
    // and its children exist. The earlier state is restored at the end.
    o->SetActive(false);
    auto* manager = o->AddComponent<GameEventManager>();
    manager->SerializedQwests = CityQuestsAsset;
    manager->QwestStartPrefab = QuestTemplates::Start;
    manager->QwestPointPrefab = QuestTemplates::Point;
    manager->QwestVehiclePointPrefab = QuestTemplates::VehiclePoint;
    manager->questPickUps = {QuestTemplates::PhonePickUp, QuestTemplates::CasePickUp};
    SceneObject* marks = SceneObject::Create("MapMarks", o);
    // The count has to cover the highest index BuildQuestTree asks for, which is mark(3).
    for (int i = 0; i < 4; ++i) {
        auto* icon =
            SceneObject::Create("QuestMark_" + std::to_string(i), marks)->AddComponent<MarkForMiniMap>();
        icon->IconImage = "Map_QuestStart";
        icon->SortLayer = 1.0f;
    }
    manager->MapMarksListTransform = marks;
    // Follows the marked quest's current target.
    SceneObject* targetMark = SceneObject::Create("QuestTargetMark", o);
    auto* targetIcon = targetMark->AddComponent<MarkForMiniMap>();
    targetIcon->IconImage = "Map_QuestTarget";
    targetIcon->ArrowImage = "Map_QuestTargetArrow";
    // Between the quest start marks at 1 and the metro marks at 2.
    targetIcon->SortLayer = 1.5f;
    manager->MMMark = targetMark;
    // Comes after the marks, which it looks up, and before the roller, which needs the finished
    // branches.
    BuildQuestTree(o);
    // The spontaneous quests: two branches of the tree, rolled for every two minutes.
    SceneObject* spontaneousObject = SceneObject::Create("StartSpontaiousQuest", o);
    auto* spontaneous = spontaneousObject->AddComponent<StartSpontaiousQuest>();
    spontaneous->probability = 0.5f;
    spontaneous->timeBeforQuestRun = 120.0f;
    SceneObject* container = o->FindDeep("Qwests");
    // A branch that is not found is left out, so a renamed quest would drop from the roll without
    // any error.
    for (const char* branch : {"CarDeal", "GunDeal"})
        if (SceneObject* node = container ? container->FindChild(branch) : nullptr)
            spontaneous->spontaneousQuestBranches.push_back(node);
    manager->startSpontaniousQuest = spontaneous;
    SceneObject::Create("questTimer", o)->AddComponent<questTimer>();
    AddAchievements(o);
    // With an active parent, this is the moment the manager and everything under it wake.
    o->SetActive(wasActive);
    return manager;
}

// Read, available and active are the sizes of the manager's lists. Completed is counted here, from
// the saved statuses.
QuestCounts CountQuests() {
    QuestCounts counts;
    const GameEventManager* manager = GameEventManager::Find();
    if (!manager) return counts;
    counts.read = static_cast<int>(manager->AllQwests().size());
    counts.available = static_cast<int>(manager->AvailableQwests().size());
    counts.active = static_cast<int>(manager->ActiveQwests.size());
    // The table is fetched once, before the loop. Quests are looked up in it by name, so a renamed
    // quest no longer matches its saved status.
    const QwestProfile::StatusTable status = QwestProfile::QwestStatus();
    for (const Qwest* q : manager->AllQwests())
        if (status.Find(q->Name)) ++counts.completed;
    return counts;
}

} // namespace content

// Registers the templates whose names AddQuests gives the manager. Each function receives a new
// object and adds the behaviour and the trigger that detects the hero.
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
        // Twice the radius of the points on foot.
        content::AddTrigger(o, 2.0f);
    });
    const std::pair<const char*, QwestPickupType> items[] = {
        {content::QuestTemplates::PhonePickUp, QwestPickupType::Phone},
        {content::QuestTemplates::CasePickUp, QwestPickupType::Case}};
    for (const auto& item : items) {
        // Copied into a local so the lambda can capture it by value: the lambda is kept and runs
        // later, when the items array is gone.
        const QwestPickupType type = item.second;
        sky::Engine::RegisterTemplate(item.first, [type](SceneObject& o) {
            o.AddComponent<QuestPickUp>()->type = type;
            content::AddTrigger(o, 0.6f);
        });
    }
}
