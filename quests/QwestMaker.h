#pragma once
// Authoring of the quest asset: in the game scene, under the quest manager, a QwestMaker holds a quest
// container whose children are quest nodes; a quest node holds its task nodes and its follow-up quest
// nodes. Rebuild turns the tree into the list of quests the asset holds (a quest, then its follow-ups and
// theirs, then the next top-level quest). The nodes stay in the scene: the spontaneous quests read them.

#include "foundation/OrvaneSerializier.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "quests/QuestForBuyItem.h"
#include "quests/UniversalReward.h"

#include <optional>
#include <string>
#include <vector>

class Qwest;
class BaseTask;

class QwestNode : public sky::Component {
public:
    std::string QwestTitle;
    UniversalReward Rewards;
    bool ShowQwestCompletePanel = false;
    float TimerValue = 0.0f;
    bool RepeatableQuest = false;
    // A mark under the quest manager's map marks, or none.
    sky::Ref<sky::SceneObject> MMMark;
    std::string StartDialog;
    std::string EndDialog;
    // Where the start point stands; none: the node itself.
    sky::Ref<sky::SceneObject> StartPosition;
    float AdditionalPointRadius = 0.0f;
    bool IsDebug = false;

    // The quest of this node with the tasks of its task nodes (active or not), linked as the nodes are.
    Qwest* ToPo(serialization::SharedObjects& objects);
    virtual Qwest* GetTask(serialization::SharedObjects& objects, const std::vector<BaseTask*>& tasks,
                           int markid);

protected:
    void CopyTo(Qwest& qwest, const std::vector<BaseTask*>& tasks, int markid) const;
};

class QuestNodeBuyItem : public QwestNode {
public:
    ::BuyItemReward BuyItemReward;

    Qwest* GetTask(serialization::SharedObjects& objects, const std::vector<BaseTask*>& tasks,
                   int markid) override;
};

class QwestMaker : public sky::Component {
public:
    // The quests of the tree, or nothing (with the error logged) when the maker is not below a quest
    // manager or has no quest container. A task node linked to a node of another quest throws.
    std::optional<serialization::ObjectGraph<std::vector<Qwest*>>> Rebuild();
    void QwestNodeBypass(serialization::SharedObjects& objects, std::vector<Qwest*>& qwests,
                         QwestNode& qwestNode, Qwest& qwest);
};
