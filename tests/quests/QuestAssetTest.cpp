/*
 * Checks quest data in its three forms: nodes in a scene, a graph of quest and task objects, and
 * JSON text. The sample text is read into a graph whose links are compared; a node tree is rebuilt
 * into a graph, written, read back and written again. Most link checks compare pointers rather
 * than contents, since a shared object has to stay one object on the way. The graph owns what its
 * raw pointers lead to, so it has to live as long as the quests taken from it are used. Faulty
 * trees and texts are matched against the messages they must produce.
 */
#include "QuestFixture.h"

#include "platform/json/Json.h"
#include "quests/CounterTask.h"
#include "quests/QuestForBuyItem.h"
#include "quests/QwestMaker.h"
#include "quests/TaskNode.h"

#include <regex>

namespace queststest {
namespace {

using Graph = serialization::ObjectGraph<std::vector<Qwest*>>;

// The search resumes one character after the last hit, so overlapping matches count as well: "aa"
// occurs twice in "aaa".
size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class QuestAssetTest : public QuestTest {};

TEST_F(QuestAssetTest, TheSampleReadsAsOneGraph_ASharedTaskIsOneObject) {
    // The asset name takes no part in reading the quests; it is the prefix of a read error's
    // message.
    const Graph graph = GameEventManager::ReadQwests(kSampleAsset, kAssetName);
    ASSERT_EQ(graph.value.size(), 4u);
    Qwest* walk = graph.value[0];
    Qwest* more = graph.value[1];
    EXPECT_EQ(walk->Name, "Walk");
    EXPECT_EQ(more->Name, "WalkMore");

    // The second task is written inside the first's NextTask and referenced from TasksList: one object.
    ASSERT_EQ(walk->TasksList.size(), 2u);
    EXPECT_EQ(walk->TasksList[0]->NextTask, walk->TasksList[1]);
    EXPECT_EQ(walk->TasksList[1]->PrevTask, walk->TasksList[0]);
    // The list holds tasks by their base class. The cast gives null if the type tag produced
    // another kind, and the assertion then stops the test before the pointer is used.
    auto* east = dynamic_cast<ReachPointTask*>(walk->TasksList[0]);
    ASSERT_NE(east, nullptr);
    EXPECT_EQ(east->PointPosition, sky::Vector3(10, 0, 0));
    EXPECT_EQ(east->AdditionalPointRadius, 1.0f);
    // The follow-up is both a root element and the parent's tree, and points back at its parent.
    ASSERT_EQ(walk->QwestTree.size(), 1u);
    EXPECT_EQ(walk->QwestTree[0], more);
    EXPECT_EQ(more->ParentQwest, walk);
    EXPECT_EQ(walk->ParentQwest, nullptr);

    Qwest* laps = graph.value[3];
    auto* counter = dynamic_cast<CounterTask*>(laps->TasksList[1]);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->TaskChecksCount, 2);
    // The counter points back to a task read before it, so the link must lead to the existing
    // object and not to a copy.
    EXPECT_EQ(counter->ReturnTask, laps->TasksList[0]);
    EXPECT_TRUE(laps->RepeatableQuest);
    EXPECT_EQ(graph.value[2]->TimerValue, 60.0f);
    EXPECT_EQ(walk->Rewards.MoneyReward, 100);
    EXPECT_TRUE(walk->Rewards.RelationRewards.empty());
    // Four quests and seven tasks, each made once.
    EXPECT_EQ(graph.objects->Count(), 11u);
}

// A quest whose task nodes are children in another order than their chain, a counter, a follow-up, an
// inactive quest node with its own follow-up, an inactive task node, and a buy-offer quest.
class TreeTest : public QuestAssetTest {
protected:
    void SetUp() override {
        QuestAssetTest::SetUp();
        StartManager("[]");
        // Rebuild depends on this nesting: it looks for the manager above the maker and for a
        // child named "Qwests" below it. RebuildErrors leaves out one of the two at a time.
        maker = sky::SceneObject::Create("QwestMaker", manager->sceneObject())->AddComponent<QwestMaker>();
        container = sky::SceneObject::Create("Qwests", maker->sceneObject());
        marks = manager->MapMarksListTransform.Get();
    }
    // The object's name becomes the quest's name and its position the start position. No mark is
    // set here, which rebuilds as mark id -1.
    QwestNode* QuestNode(const std::string& name, sky::SceneObject* parent, const sky::Vector3& at) {
        auto* o = sky::SceneObject::Create(name, parent);
        o->transform().SetPosition(at);
        auto* node = o->AddComponent<QwestNode>();
        node->QwestTitle = name + " title";
        return node;
    }
    template <class N = ReachPointTaskNode>
    N* Task(QwestNode* quest, const std::string& name, const sky::Vector3& at) {
        // A new child goes to the end, so the order of the calls to Task is the order in the
        // rebuilt TasksList, whatever the links between the nodes say.
        auto* o = sky::SceneObject::Create(name, quest->sceneObject());
        o->transform().SetPosition(at);
        auto* node = o->AddComponent<N>();
        node->TaskText = name;
        return node;
    }
    void BuildTree() {
        QwestNode* a = QuestNode("A", container, {1, 0, 2});
        // A mark is stored as its place among the children of the marks list, so the child at
        // index 2 must come out as MMMarkId 2.
        a->MMMark = marks->transform().GetChild(2)->sceneObject();
        a->Rewards.RelationRewards = {{Faction::Police, 1.5f}};
        auto* second = Task(a, "Second", {5, 0, 5}); // first child, second in the chain
        auto* first = Task(a, "First", {3, 0, 3});
        auto* counter = Task<CounterTaskNode>(a, "Counter", {0, 0, 0});
        first->NextTask = second;
        second->PrevTask = first;
        second->NextTask = counter;
        counter->Counts = 3;
        counter->ReturnTask = first;
        // A child of the quest without a node component: it only lends its position to "Second"
        // and must turn into neither a task nor a quest.
        auto* target = sky::SceneObject::Create("Target", a->sceneObject());
        target->transform().SetPosition({7, 0, 9});
        second->PointPosition = target;
        auto* idle = Task(a, "Idle", {8, 0, 8});
        idle->sceneObject()->SetActive(false); // still converted

        // Placed below A's own object, not in the container; this nesting alone makes B the
        // follow-up of A.
        QwestNode* b = QuestNode("B", a->sceneObject(), {4, 0, 4});
        Task(b, "OnlyTask", {6, 0, 6});
        QwestNode* off = QuestNode("Off", container, {0, 0, 0});
        Task(off, "OffTask", {0, 0, 0});
        // This node is active itself and drops out only because its parent is switched off below.
        QuestNode("OffChild", off->sceneObject(), {0, 0, 0});
        off->sceneObject()->SetActive(false);

        auto* eo = sky::SceneObject::Create("Offer", container);
        // This kind of node must rebuild as a QuestForBuyItem, with the settings shared by quest
        // nodes, such as title and timer, carried over as well.
        auto* e = eo->AddComponent<QuestNodeBuyItem>();
        e->QwestTitle = "Offer title";
        e->TimerValue = 30.0f;
        e->BuyItemReward.isBuyRewardActive = true;
        e->BuyItemReward.rewardIsACarNotAWeapon = true;
        Task(e, "Look", {2, 0, 2});
    }

    QwestMaker* maker = nullptr;
    sky::SceneObject* container = nullptr;
    sky::SceneObject* marks = nullptr;
};

TEST_F(TreeTest, RebuildFollowsTheNodeLinksAndLeavesInactiveQuestsOut) {
    BuildTree();
    // The result is empty on failure; otherwise it owns the quests and tasks that the pointers
    // below lead to.
    auto graph = maker->Rebuild();
    ASSERT_TRUE(graph);
    const std::vector<Qwest*>& list = graph->value;
    std::vector<std::string> names;
    for (Qwest* q : list)
        names.push_back(q->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "Offer"})); // depth first, "Off" and below left out

    Qwest* a = list[0];
    EXPECT_EQ(a->QwestTitle, "A title");
    EXPECT_EQ(a->MMMarkId, 2);
    EXPECT_EQ(a->StartPosition, sky::Vector3(1, 0, 2));
    // The four are Second, First, Counter and Idle. Target and B are children of A too, but they
    // carry no task node.
    ASSERT_EQ(a->TasksList.size(), 4u); // child order, the inactive task node included
    auto* second = dynamic_cast<ReachPointTask*>(a->TasksList[0]);
    auto* first = dynamic_cast<ReachPointTask*>(a->TasksList[1]);
    auto* counter = dynamic_cast<CounterTask*>(a->TasksList[2]);
    ASSERT_TRUE(second && first && counter);
    EXPECT_EQ(first->NextTask, second);
    EXPECT_EQ(second->PrevTask, first);
    EXPECT_EQ(second->NextTask, counter);
    EXPECT_EQ(counter->ReturnTask, first);
    EXPECT_EQ(counter->TaskChecksCount, 3);
    EXPECT_EQ(second->PointPosition, sky::Vector3(7, 0, 9)); // the linked node's position
    EXPECT_EQ(first->PointPosition, sky::Vector3(3, 0, 3));  // no link: the task node's own
    // Idle has no links on its node, so being listed after the counter gives it no place in the
    // chain.
    EXPECT_EQ(a->TasksList[3]->NextTask, nullptr);

    EXPECT_EQ(list[1]->ParentQwest, a);
    EXPECT_EQ(a->QwestTree, (std::vector<Qwest*>{list[1]}));
    EXPECT_EQ(list[1]->MMMarkId, -1);
    auto* offer = dynamic_cast<QuestForBuyItem*>(list[2]);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->QwestTitle, "Offer title");
    EXPECT_EQ(offer->TimerValue, 30.0f);
    EXPECT_TRUE(offer->buyItemReward.isBuyRewardActive);
    EXPECT_EQ(offer->TasksList.size(), 1u);
}

TEST_F(TreeTest, TreeListTextListKeepsEverySharedObject) {
    BuildTree();
    auto graph = maker->Rebuild();
    ASSERT_TRUE(graph);
    const std::string text = GameEventManager::WriteQwests(graph->value);

    // The follow-up is written once in full and referenced once; only kinds other than the declared
    // class carry a tag; the mark is never stored; enumerations by name.
    EXPECT_EQ(Occurrences(text, R"("Name":"B")"), 1u);
    // Second, First, Idle, OnlyTask and Look make five. The counter has a tag of its own, and
    // OffTask never entered the graph.
    EXPECT_EQ(Occurrences(text, R"("$type":"Game.GlobalComponent.Qwest.ReachPointTask")"), 5u);
    EXPECT_EQ(Occurrences(text, R"("$type":"Game.GlobalComponent.Qwest.QuestForBuyItem")"), 1u);
    EXPECT_EQ(Occurrences(text, R"("$type":"Game.GlobalComponent.Qwest.Qwest")"), 0u);
    // One for each quest. A has a mark on its node, yet only its number is written, so its mark is
    // null as well.
    EXPECT_EQ(Occurrences(text, R"("MarkForMiniMap":null)"), 3u);
    EXPECT_NE(text.find(R"({"Faction":"Police","ChangeRelationValue":1.5})"), std::string::npos);
    const sky::Json root = sky::Json::Parse(text);
    ASSERT_TRUE(root.IsArray());
    // B was already written in full inside A's QwestTree, so its place in the root array holds a
    // mere reference.
    EXPECT_NE(root.AsArray()[1].Find("$ref"), nullptr);

    const Graph back = GameEventManager::ReadQwests(text, "rebuilt");
    ASSERT_EQ(back.value.size(), 3u);
    Qwest* a = back.value[0];
    EXPECT_EQ(a->QwestTree, (std::vector<Qwest*>{back.value[1]}));
    EXPECT_EQ(back.value[1]->ParentQwest, a);
    // The indices follow the child order: 1 is First and 0 is Second, so the chain runs backwards
    // through the list.
    EXPECT_EQ(a->TasksList[1]->NextTask, a->TasksList[0]);
    EXPECT_EQ(a->TasksList[0]->PrevTask, a->TasksList[1]);
    EXPECT_EQ(dynamic_cast<CounterTask*>(a->TasksList[2])->ReturnTask, a->TasksList[1]);
    EXPECT_NE(dynamic_cast<QuestForBuyItem*>(back.value[2]), nullptr);
    // Three quests and six tasks have to come back as the same number of objects. A reference read
    // as a copy would raise the count.
    EXPECT_EQ(back.objects->Count(), graph->objects->Count());
    // Written again, the graph gives the same text.
    EXPECT_EQ(GameEventManager::WriteQwests(back.value), text);
}

TEST_F(TreeTest, RebuildErrors) {
    // No quest manager above the maker, no container, a link to another quest's task node.
    auto* lone = sky::SceneObject::Create("Lone")->AddComponent<QwestMaker>();
    // The container is present, so the missing manager is the only possible cause of the failure.
    sky::SceneObject::Create("Qwests", lone->sceneObject());
    EXPECT_FALSE(lone->Rebuild());
    EXPECT_TRUE(log->Contains(sky::LogLevel::Error, "GameEventManager not found"));
    // The reverse case: the maker sits below the manager but has no "Qwests" child.
    EXPECT_FALSE(
        sky::SceneObject::Create("Empty", manager->sceneObject())->AddComponent<QwestMaker>()->Rebuild());
    EXPECT_TRUE(log->Contains(sky::LogLevel::Error, "QwestContainer not found"));

    QwestNode* a = QuestNode("A", container, {});
    QwestNode* b = QuestNode("B", container, {});
    auto* mine = Task(a, "Mine", {});
    // The tasks of a quest may link only among themselves. A link into another quest has no
    // matching task, and Rebuild throws instead of returning an empty result as in the two cases
    // above.
    mine->NextTask = Task(b, "Theirs", {});
    try {
        maker->Rebuild();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The message contains the addresses of the nodes, which change from run to run, hence a
        // pattern. It has to match the whole text, including the space at the end.
        EXPECT_TRUE(std::regex_match(
            e.what(),
            std::regex(
                R"(TaskNode-Task corresponding failed A->Mine\(0x[0-9a-f]+\)-Theirs\(0x[0-9a-f]+\) )")))
            << e.what();
    }
}

TEST_F(QuestAssetTest, AStrictReadFailsWithTheSourceThePlaceAndTheReason) {
    // Just the member, without braces, so that the cases can splice it into objects that have
    // further members.
    const std::string task = R"("$type":"Game.GlobalComponent.Qwest.ReachPointTask")";
    // Each text is paired with its exact message: source, path from the root, reason. Reading goes
    // once from front to back, so a reference counts only after its id: in the third case "2" is
    // named by the next element and is still reported as unknown. A known id is not enough either,
    // since the object behind it must be of the kind the member expects.
    const std::pair<std::string, std::string> cases[] = {
        {R"([{"Name":"A","TasksList":[{"$type":"Game.GlobalComponent.Qwest.FlyTask"}]}])",
         "Test/Quests: at [0].TasksList[0]: unknown type 'Game.GlobalComponent.Qwest.FlyTask'"},
        {R"([{"Name":"A","TasksList":[{"$ref":"7"}]}])",
         "Test/Quests: at [0].TasksList[0]: a \"$ref\" to \"7\", which no earlier \"$id\" names"},
        {R"([{"Name":"A","ParentQwest":{"$ref":"2"}},{"$id":"2","Name":"B"}])",
         "Test/Quests: at [0].ParentQwest: a \"$ref\" to \"2\", which no earlier \"$id\" names"},
        {"[{" + task + "}]", "Test/Quests: at [0]: a Game.GlobalComponent.Qwest.ReachPointTask is no "
                             "Game.GlobalComponent.Qwest.Qwest"},
        {R"([{"$id":"1","TasksList":[{"$id":"2",)" + task + R"(}],"ParentQwest":{"$ref":"2"}}])",
         "Test/Quests: at [0].ParentQwest: the \"$ref\" \"2\" is no Game.GlobalComponent.Qwest.Qwest"},
        {R"([{"$id":"1"},{"$id":"1"}])", "Test/Quests: at [1]: a second \"$id\" \"1\""},
        {R"([{"Name":5}])", "Test/Quests: at [0].Name: expected a string"},
        {R"([{"Rewards":{"RelationRewards":[{"Faction":"Pirates"}]}}])",
         "Test/Quests: at [0].Rewards.RelationRewards[0].Faction: 'Pirates' is no member of "
         "Game.Character.Faction"},
        {R"([{"TasksList":[{)" + task + R"(,"PointPosition":{"x":"far"}}]}])",
         "Test/Quests: at [0].TasksList[0].PointPosition.x: expected a number"},
        {R"({"Name":"A"})", "Test/Quests: at the root: expected an array"},
    };
    for (const auto& [text, reason] : cases) {
        try {
            GameEventManager::ReadQwests(text, kAssetName);
            // Unlike FAIL, this does not leave the function, so the remaining cases still run
            // after a miss.
            ADD_FAILURE() << "no fault in " << text;
        } catch (const serialization::DeserializeError& e) {
            EXPECT_EQ(std::string(e.what()), reason);
        }
    }
    try {
        // The text breaks off after nine characters, so the parser meets the end at column 10.
        GameEventManager::ReadQwests("[{\"Name\":", kAssetName);
        ADD_FAILURE() << "no fault in broken JSON";
    } catch (const serialization::DeserializeError& e) {
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix. Beyond that, just the position of the fault is compared, and the parser's
        // remaining wording is left open.
        EXPECT_EQ(std::string(e.what()).rfind("Test/Quests: ", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("parse error at line 1, column 10"), std::string::npos)
            << e.what();
    }
}

} // namespace
} // namespace queststest
