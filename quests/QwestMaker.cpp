/*
 * Turns the scene's tree of quest nodes into a flat list of quests that also carry parent and
 * follow-up links. For each active node ToPo builds and links the tasks, then the virtual GetTask
 * makes the right kind of quest; QwestNodeBypass repeats this for the nodes below. The quests are
 * made through the graph's shared objects, and the list, QwestTree and ParentQwest hold plain
 * pointers to them.
 */
#include "quests/QwestMaker.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "quests/BaseTask.h"
#include "quests/GameEventManager.h"
#include "quests/Qwest.h"
#include "quests/TaskNode.h"

#include <algorithm>

Qwest* QwestNode::ToPo(serialization::SharedObjects& objects) {
    std::vector<BaseTask*> tasks;
    std::vector<TaskNode*> nodes;
    for (sky::SceneObject* child : sceneObject()->children())
        if (auto* node = child->GetComponent<TaskNode>()) {
            tasks.push_back(node->ToPo(objects));
            nodes.push_back(node);
        }
    // Linking needs a second pass because a node may link to one that comes later among the
    // children. `tasks` and `nodes` run in parallel: the same index means the same node.
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->ProceedTaskLinks(tasks[i], tasks, nodes);
    int markid = -1;
    if (const sky::SceneObject* mark = MMMark.Get()) {
        if (const sky::SceneObject* parent = mark->parent()) {
            const auto& siblings = parent->children();
            // The ID is the mark's place among its siblings: the third child gives 2. No mark
            // leaves -1, and a mark without a parent gives 0.
            markid = static_cast<int>(std::find(siblings.begin(), siblings.end(), mark) - siblings.begin());
        } else {
            markid = 0;
        }
    }
    return GetTask(objects, tasks, markid);
}

void QwestNode::CopyTo(Qwest& qwest, const std::vector<BaseTask*>& tasks, int markid) const {
    qwest.TasksList = tasks;
    qwest.QwestTitle = QwestTitle;
    qwest.Rewards = Rewards;
    qwest.ShowQwestCompletePanel = ShowQwestCompletePanel;
    qwest.TimerValue = TimerValue;
    qwest.RepeatableQuest = RepeatableQuest;
    qwest.StartDialog = StartDialog;
    qwest.EndDialog = EndDialog;
    qwest.MMMarkId = markid;
    const sky::SceneObject* start = StartPosition.Get();
    qwest.StartPosition = (start ? start->transform() : transform()).position();
    qwest.AdditionalStartPointRadius = AdditionalPointRadius;
}

Qwest* QwestNode::GetTask(serialization::SharedObjects& objects, const std::vector<BaseTask*>& tasks,
                          int markid) {
    auto* qwest = objects.Make<Qwest>(tasks);
    CopyTo(*qwest, tasks, markid);
    return qwest;
}

Qwest* QuestNodeBuyItem::GetTask(serialization::SharedObjects& objects, const std::vector<BaseTask*>& tasks,
                                 int markid) {
    // A temporary that lets CopyTo fill the common values. QuestForBuyItem's copying constructor
    // leaves out the tasks, so they are assigned separately below; its current task stays null
    // until Init.
    Qwest plain(tasks);
    CopyTo(plain, tasks, markid);
    auto* qwest = objects.Make<QuestForBuyItem>(plain);
    qwest->TasksList = tasks;
    qwest->buyItemReward = BuyItemReward;
    return qwest;
}

std::optional<serialization::ObjectGraph<std::vector<Qwest*>>> QwestMaker::Rebuild() {
    if (!GetComponentInParent<GameEventManager>()) {
        sky::Log::Error("GameEventManager not found");
        return std::nullopt;
    }
    if (sceneObject()->children().empty()) {
        sky::Log::Error("QwestContainer not found");
        return std::nullopt;
    }
    serialization::ObjectGraph<std::vector<Qwest*>> graph;
    // Only the maker's first child is read as the container. An inactive node is skipped together
    // with its follow-ups.
    for (sky::SceneObject* child : sceneObject()->children().front()->children()) {
        auto* node = child->activeInHierarchy() ? child->GetComponent<QwestNode>() : nullptr;
        if (!node) continue;
        Qwest* qwest = node->ToPo(*graph.objects);
        // The object's name becomes the quest's identity, so renaming the object gives the quest
        // another key.
        qwest->Name = child->name();
        graph.value.push_back(qwest);
        QwestNodeBypass(*graph.objects, graph.value, *node, *qwest);
    }
    return graph;
}

void QwestMaker::QwestNodeBypass(serialization::SharedObjects& objects, std::vector<Qwest*>& qwests,
                                 QwestNode& qwestNode, Qwest& qwest) {
    for (sky::SceneObject* child : qwestNode.sceneObject()->children()) {
        auto* node = child->activeInHierarchy() ? child->GetComponent<QwestNode>() : nullptr;
        if (!node) continue;
        Qwest* followUp = node->ToPo(objects);
        // Added before the recursion, so a quest precedes its follow-ups. If A has the follow-ups
        // B and C, and B has D, the list is A, B, D, C.
        qwests.push_back(followUp);
        followUp->Name = child->name();
        qwest.QwestTree.push_back(followUp);
        followUp->ParentQwest = &qwest;
        QwestNodeBypass(objects, qwests, *node, *followUp);
    }
}
