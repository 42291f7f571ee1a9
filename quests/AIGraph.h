#pragma once
// A boss's brain as authored data: a graph of states, each with actions run every frame and ordered
// transitions that ask a decision and name, through two output ports, the state to go to on true and on
// false. Actions and decisions are shared assets; what one boss knows lives in its StateController.

#include "platform/core/Math.h"
#include "platform/graph/Graph.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Game::Mission::Boss {
class StateController;
}

namespace Game::Mission::Boss::AI {

// An authored asset the graph refers to by name.
class AIAsset {
public:
    virtual ~AIAsset() = default;
    std::string name;
    virtual void Read(const sky::Json& fields);

    using Factory = std::function<std::shared_ptr<AIAsset>()>;
    static void RegisterType(const std::string& type, Factory factory);
    // Throws sky::GraphError for an unknown type.
    static std::shared_ptr<AIAsset> Make(const std::string& type);
};

// A number or flag of an asset's fields, or `fallback` when absent.
float FloatField(const sky::Json& fields, const char* name, float fallback);
int IntField(const sky::Json& fields, const char* name, int fallback);
bool BoolField(const sky::Json& fields, const char* name, bool fallback);

class Action : public AIAsset {
public:
    virtual void Act(StateController& controller) = 0;
};

class Decision : public AIAsset {
public:
    virtual bool Decide(StateController& controller) = 0;
};

class State : public sky::GraphNode {
public:
    // The value type of the ports that link states.
    struct Connection {};
    static constexpr const char* ConnectionType = "State.Connection";
    static constexpr const char* EnterPortName = "enter";

    struct Transition {
        std::shared_ptr<Decision> decision;
        State* trueState = nullptr;
        std::string truePortName;
        State* falseState = nullptr;
        std::string falsePortName;
    };

    std::vector<std::shared_ptr<Action>> actions;
    std::vector<Transition> transitions;
    sky::Color sceneGizmoColor{0.5f, 0.5f, 0.5f, 1.0f};

    State();
    sky::NodePort* enter() const { return GetInputPort(EnterPortName); }

    // The state at the other end of the output port's first connection; none when unconnected or not a state.
    std::any GetValue(const sky::NodePort& port) const override;
    void OnCreateConnection(sky::NodePort& from, sky::NodePort& to) override;
    void OnRemoveConnection(sky::NodePort& port) override;
    // Resolves each transition's two states through its named output ports.
    void SetupStates();
    // "actions": asset names; "transitions": [{"decision", "truePortName", "falsePortName"}]; "color".
    void Read(const sky::Json& fields) override;
};

class AIGraph : public sky::Graph {
public:
    State* m_StartState = nullptr;
    // The graph's assets by name.
    std::map<std::string, std::shared_ptr<AIAsset>> assets;

    AIGraph();
    // "assets": [{"name", "type", ...fields}], "startState": a node's name (read once the nodes are made:
    // see Load).
    void Read(const sky::Json& fields) override;
    // Loads the graph and picks its start state; throws sky::GraphError when the start state is missing.
    void LoadGraph(const sky::Json& document);
    template <class T> std::shared_ptr<T> Asset(const std::string& assetName) const {
        auto it = assets.find(assetName);
        return it == assets.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
    }

    // The shared graph of that asset name under "AI/" (loaded once); none when there is no such asset.
    static std::shared_ptr<AIGraph> Get(const std::string& assetName);
};

} // namespace Game::Mission::Boss::AI
