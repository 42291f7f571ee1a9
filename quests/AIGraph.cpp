/*
 * Builds boss state graphs from JSON and hands out one shared copy per asset name while it is in
 * use. AIGraph::Get loads the text and LoadGraph lets the base graph make the nodes, while
 * State::Read turns asset and port names into pointers. A state looks its actions and decisions up
 * in the graph's asset map, so that map has to be filled before any state that names them is read.
 * Bad data raises an exception on the way, which Get turns into a log line and a null result.
 */
#include "quests/AIGraph.h"

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "quests/BossActions.h"
#include "quests/BossDecisions.h"

#include <map>
#include <optional>

namespace Game::Mission::Boss::AI {

namespace {

// Built on the first call, so a RegisterType call made while another source file's statics are
// being initialized still finds a constructed map.
std::map<std::string, AIAsset::Factory>& AssetTypes() {
    static std::map<std::string, AIAsset::Factory> types;
    return types;
}

// Absent and non-string members give the same error, with `what` naming the owner, as in: boss AI
// asset: no "name". The result refers into the parsed document and must not outlive it.
const std::string& Member(const sky::Json& object, const char* name, const std::string& what) {
    const sky::Json* value = object.Find(name);
    if (!value || !value->IsString()) throw sky::GraphError(what + ": no \"" + name + "\"");
    return value->AsString();
}

// The factory makes a new object per call, so two assets of one type keep separate settings.
template <class T> void Register(const char* type) {
    AIAsset::RegisterType(type, [] { return std::make_shared<T>(); });
}

// The node and asset types of a boss graph are known as soon as a graph is made.
void RegisterTypes() {
    // The initializer runs with the first graph constructed; later graphs find it done and skip
    // it.
    static const bool registered = [] {
        sky::Graph::RegisterNodeType("State", [] { return std::make_unique<State>(); });
        // These strings are compared exactly with an asset's "type", so changing one breaks the
        // authored graphs that use it.
        Register<AttackAction>("AttackAction");
        Register<ChaseAction>("ChaseAction");
        Register<PatrolAction>("PatrolAction");
        Register<RotateToChaserAction>("RotateToChaserAction");
        Register<WalkToPoint>("WalkToPoint");
        Register<ActiveStateDecision>("ActiveStateDecision");
        Register<FullHealthDecision>("FullHealthDecision");
        Register<HealthLowerThanDecision>("HealthLowerThanDecision");
        Register<LookDecision>("LookDecision");
        Register<OnHitDecision>("OnHitDecision");
        Register<RangeDecision>("RangeDecision");
        Register<ScanDecision>("ScanDecision");
        Register<SelectPlayerTransformDecision>("SelectPlayerTransformDecision");
        Register<TimeOverStateDesition>("TimeOverStateDesition");
        return true;
    }();
    (void)registered;
}

} // namespace

// ---------------------------------------------------------------- assets

float FloatField(const sky::Json& fields, const char* name, float fallback) {
    // A value of the wrong type counts as absent: a number written as a string gives the fallback,
    // without an error.
    const sky::Json* v = fields.Find(name);
    return v && v->IsNumber() ? static_cast<float>(v->AsDouble()) : fallback;
}

int IntField(const sky::Json& fields, const char* name, int fallback) {
    const sky::Json* v = fields.Find(name);
    // The cast cuts the fraction off towards zero, so 2.9 reads as 2 and -2.9 as -2.
    return v && v->IsNumber() ? static_cast<int>(v->AsDouble()) : fallback;
}

bool BoolField(const sky::Json& fields, const char* name, bool fallback) {
    const sky::Json* v = fields.Find(name);
    return v && v->IsBool() ? v->AsBool() : fallback;
}

void AIAsset::Read(const sky::Json&) {}

void AIAsset::RegisterType(const std::string& type, Factory factory) {
    // Registering a name again replaces its factory.
    AssetTypes()[type] = std::move(factory);
}

std::shared_ptr<AIAsset> AIAsset::Make(const std::string& type) {
    // Looked up with find, because operator[] would insert an empty factory for an unknown type.
    auto it = AssetTypes().find(type);
    if (it == AssetTypes().end()) throw sky::GraphError("boss AI asset: unknown type " + type);
    return it->second();
}

// ---------------------------------------------------------------- states

State::State() {
    AddInput(EnterPortName, ConnectionType);
}

std::any State::GetValue(const sky::NodePort& port) const {
    // An input port yields null here, since the state to go to is only asked of output ports.
    const sky::NodePort* other = port.IsOutput() ? port.Connection() : nullptr;
    State* state = other ? dynamic_cast<State*>(other->node()) : nullptr;
    // Returned even when null, so the any holds a State* in either case and the any_cast in
    // SetupStates doesn't throw.
    return state;
}

void State::OnCreateConnection(sky::NodePort& from, sky::NodePort& to) {
    // SetupStates reads the ports' connections, so the base class handles the link first.
    GraphNode::OnCreateConnection(from, to);
    SetupStates();
}

void State::OnRemoveConnection(sky::NodePort& port) {
    GraphNode::OnRemoveConnection(port);
    // An unconnected port resolves to null, so this drops a transition's pointer to a state it is
    // no longer linked to.
    SetupStates();
}

void State::SetupStates() {
    auto connected = [this](const sky::NodePort& port) { return std::any_cast<State*>(GetValue(port)); };
    for (Transition& transition : transitions) {
        const sky::NodePort* truePort = GetOutputPort(transition.truePortName);
        // Without its true port a transition is left as it was, its false state included.
        if (!truePort) continue;
        transition.trueState = connected(*truePort);
        if (const sky::NodePort* falsePort = GetOutputPort(transition.falsePortName))
            transition.falseState = connected(*falsePort);
    }
}

void State::Read(const sky::Json& fields) {
    // The state must already belong to its graph here, as the graph is what resolves asset names.
    const auto* aiGraph = dynamic_cast<const AIGraph*>(graph());
    if (!aiGraph) throw sky::GraphError("state " + name + ": not in a boss graph");
    auto asset = [&](const std::string& assetName) -> std::shared_ptr<AIAsset> {
        auto found = aiGraph->assets.find(assetName);
        if (found == aiGraph->assets.end())
            throw sky::GraphError("state " + name + ": no asset " + assetName);
        return found->second;
    };
    // Cleared so that reading a state again replaces its actions instead of adding to them.
    actions.clear();
    if (const sky::Json* list = fields.Find("actions"))
        for (const sky::Json& entry : list->AsArray()) {
            // Rejects an asset that exists but is of the wrong kind, such as a decision listed
            // under "actions". The pointer is shared, so states naming the same asset use one
            // object.
            auto action = std::dynamic_pointer_cast<Action>(asset(entry.AsString()));
            if (!action)
                throw sky::GraphError("state " + name + ": " + entry.AsString() + " is not an action");
            actions.push_back(action);
        }
    transitions.clear();
    if (const sky::Json* list = fields.Find("transitions"))
        for (const sky::Json& entry : list->AsArray()) {
            Transition transition;
            const std::string& decisionName = Member(entry, "decision", "state " + name + " transition");
            transition.decision = std::dynamic_pointer_cast<Decision>(asset(decisionName));
            if (!transition.decision)
                throw sky::GraphError("state " + name + ": " + decisionName + " is not a decision");
            if (const sky::Json* port = entry.Find("truePortName"); port && port->IsString())
                transition.truePortName = port->AsString();
            if (const sky::Json* port = entry.Find("falsePortName"); port && port->IsString())
                transition.falsePortName = port->AsString();
            transitions.push_back(std::move(transition));
        }
    // Any other shape, such as three components without alpha, is ignored and leaves the colour
    // unchanged.
    if (const sky::Json* color = fields.Find("color");
        color && color->IsArray() && color->AsArray().size() == 4) {
        const auto& c = color->AsArray();
        sceneGizmoColor =
            sky::Color(static_cast<float>(c[0].AsDouble()), static_cast<float>(c[1].AsDouble()),
                       static_cast<float>(c[2].AsDouble()), static_cast<float>(c[3].AsDouble()));
    }
    // Resolves the links that exist by now; those made later are resolved by OnCreateConnection.
    SetupStates();
}

// ---------------------------------------------------------------- the graph

AIGraph::AIGraph() {
    RegisterTypes();
}

void AIGraph::Read(const sky::Json& fields) {
    assets.clear();
    if (const sky::Json* list = fields.Find("assets"))
        for (const sky::Json& entry : list->AsArray()) {
            const std::string& assetName = Member(entry, "name", "boss AI asset");
            std::shared_ptr<AIAsset> asset =
                AIAsset::Make(Member(entry, "type", "boss AI asset " + assetName));
            asset->name = assetName;
            // The asset gets its whole entry, so its settings sit beside "name" and "type" in the
            // same object.
            asset->Read(entry);
            // When two entries share a name, the later one wins.
            assets[assetName] = std::move(asset);
        }
}

void AIGraph::LoadGraph(const sky::Json& document) {
    // Reset before loading, so a Load that throws leaves no pointer to a state of the former
    // graph.
    m_StartState = nullptr;
    Load(document);
    const sky::Json* fields = document.Find("fields");
    const sky::Json* start = fields ? fields->Find("startState") : nullptr;
    // A missing field, a value that is not a string and a node that is not a State all end as
    // null, and so in the error below.
    m_StartState = start && start->IsString() ? dynamic_cast<State*>(FindNode(start->AsString())) : nullptr;
    if (!m_StartState) {
        Clear();
        throw sky::GraphError("boss AI graph: no start state");
    }
}

std::shared_ptr<AIGraph> AIGraph::Get(const std::string& assetName) {
    // Weak pointers let a graph be freed with its last user; the next Get for that name loads it
    // afresh.
    static std::map<std::string, std::weak_ptr<AIGraph>> loaded;
    if (auto graph = loaded[assetName].lock()) return graph;
    const std::optional<std::string> text = sky::Assets::LoadText("AI/" + assetName);
    if (!text) {
        sky::Log::Error("Boss AI graph AI/" + assetName + " not found");
        return nullptr;
    }
    auto graph = std::make_shared<AIGraph>();
    try {
        graph->LoadGraph(sky::Json::Parse(*text));
    } catch (const std::exception& e) {
        sky::Log::Error(std::string("Boss AI graph AI/") + assetName + ": " + e.what());
        return nullptr;
    }
    // Remembered only after a full load, so a failed one is tried again, and logged again, on the
    // next call.
    loaded[assetName] = graph;
    return graph;
}

} // namespace Game::Mission::Boss::AI
