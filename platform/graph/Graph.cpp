/*
 * Keeps node graphs consistent while they are linked, changed and loaded from JSON. A graph owns
 * its nodes and a node owns its ports, but a connection is a pair of raw pointers, one in each
 * port's list, so ports are disconnected before they are destroyed unless the whole graph goes.
 * Connect and Disconnect change both lists together and then tell the nodes. Load clears the
 * graph, reads its own fields, makes the nodes from factories registered by type name, and links
 * them last.
 */
#include "platform/graph/Graph.h"

#include <algorithm>
#include <map>

namespace sky {

namespace {

// A function-local static is built on first use, so a node type can be registered from another
// file's static initialiser.
std::map<std::string, Graph::NodeFactory>& Factories() {
    static std::map<std::string, Graph::NodeFactory> factories;
    return factories;
}

// The result refers into the JSON object, so it must not outlive the document. `what` starts the
// error text, as in: graph node intro: no "type".
const std::string& Text(const Json& object, const char* member, const std::string& what) {
    const Json* value = object.Find(member);
    if (!value || !value->IsString()) throw GraphError(what + ": no \"" + member + "\"");
    return value->AsString();
}

// An absent "fields" gives a shared empty object, so Read runs either way.
const Json& Fields(const Json& object) {
    static const Json none = Json::MakeObject();
    const Json* fields = object.Find("fields");
    return fields ? *fields : none;
}

} // namespace

// ---------------------------------------------------------------- ports

bool NodePort::IsConnectedTo(const NodePort* other) const {
    return std::find(m_connections.begin(), m_connections.end(), other) != m_connections.end();
}

// Value types are compared as plain text, so an untyped port fits only another untyped one. An
// output may be linked to an input of its own node, and two nodes outside a graph share the null
// graph and pass that test.
bool NodePort::CanConnectTo(const NodePort& other) const {
    if (&other == this || other.m_direction == m_direction || other.m_valueType != m_valueType) return false;
    if (!m_node || !other.m_node || m_node->graph() != other.m_node->graph()) return false;
    return !IsConnectedTo(&other);
}

bool NodePort::Connect(NodePort& other) {
    if (!CanConnectTo(other)) return false;
    m_connections.push_back(&other);
    other.m_connections.push_back(this);
    // The call may start from either end; the handlers get the output first regardless.
    NodePort& from = IsOutput() ? *this : other;
    NodePort& to = IsOutput() ? other : *this;
    from.m_node->OnCreateConnection(from, to);
    // A node linked to itself is told once here, while Disconnect tells it once for each of the
    // two ports.
    if (to.m_node != from.m_node) to.m_node->OnCreateConnection(from, to);
    return true;
}

// Both lists are updated before either node is told, so a handler already sees the link gone. The
// node pointers need no null check: CanConnectTo refuses a port without a node.
bool NodePort::Disconnect(NodePort& other) {
    auto mine = std::find(m_connections.begin(), m_connections.end(), &other);
    if (mine == m_connections.end()) return false;
    m_connections.erase(mine);
    std::erase(other.m_connections, this);
    m_node->OnRemoveConnection(*this);
    other.m_node->OnRemoveConnection(other);
    return true;
}

void NodePort::ClearConnections() {
    // The list is read afresh on each pass because Disconnect shortens it.
    while (!m_connections.empty())
        Disconnect(*m_connections.back());
}

// ---------------------------------------------------------------- nodes

NodePort* GraphNode::AddPort(const std::string& portName, NodePort::Direction direction,
                             const std::string& valueType) {
    // A repeated request returns the existing port with its first value type; the new type is
    // ignored. Ports are held by pointer, so their addresses stay valid for connections when the
    // vector grows.
    for (const auto& port : m_ports)
        if (port->name() == portName && port->direction() == direction) return port.get();
    m_ports.push_back(std::make_unique<NodePort>(this, portName, direction, valueType));
    return m_ports.back().get();
}

NodePort* GraphNode::AddInput(const std::string& portName, const std::string& valueType) {
    return AddPort(portName, NodePort::Direction::Input, valueType);
}

NodePort* GraphNode::AddOutput(const std::string& portName, const std::string& valueType) {
    return AddPort(portName, NodePort::Direction::Output, valueType);
}

// An input and an output may share a name; the one added first is returned.
NodePort* GraphNode::GetPort(const std::string& portName) const {
    for (const auto& port : m_ports)
        if (port->name() == portName) return port.get();
    return nullptr;
}

NodePort* GraphNode::GetInputPort(const std::string& portName) const {
    for (const auto& port : m_ports)
        if (port->name() == portName && port->IsInput()) return port.get();
    return nullptr;
}

NodePort* GraphNode::GetOutputPort(const std::string& portName) const {
    for (const auto& port : m_ports)
        if (port->name() == portName && port->IsOutput()) return port.get();
    return nullptr;
}

// Takes away the first port of that name, whichever its direction. Its connections go first, or
// the ports at the other ends would keep pointers to freed memory.
void GraphNode::RemovePort(const std::string& portName) {
    auto it =
        std::find_if(m_ports.begin(), m_ports.end(), [&](const auto& p) { return p->name() == portName; });
    if (it == m_ports.end()) return;
    (*it)->ClearConnections();
    m_ports.erase(it);
}

std::any GraphNode::GetValue(const NodePort&) const {
    return {};
}

void GraphNode::OnCreateConnection(NodePort&, NodePort&) {}

void GraphNode::OnRemoveConnection(NodePort&) {}

void GraphNode::Read(const Json&) {}

// ---------------------------------------------------------------- graphs

Graph::~Graph() {
    // Nodes go without hearing about their connections: the graph is going too.
    m_nodes.clear();
}

// Registering a type again replaces its earlier factory.
void Graph::RegisterNodeType(const std::string& type, NodeFactory factory) {
    Factories()[type] = std::move(factory);
}

bool Graph::HasNodeType(const std::string& type) {
    return Factories().count(type) > 0;
}

// Names are not checked for duplicates here, only in Load; FindNode returns the first match.
GraphNode* Graph::AddNode(std::unique_ptr<GraphNode> node) {
    if (!node) return nullptr;
    node->m_graph = this;
    m_nodes.push_back(std::move(node));
    return m_nodes.back().get();
}

void Graph::RemoveNode(GraphNode* node) {
    auto it = std::find_if(m_nodes.begin(), m_nodes.end(), [&](const auto& n) { return n.get() == node; });
    if (it == m_nodes.end()) return;
    // The node is still alive and in the graph while its links are cut, so its own
    // OnRemoveConnection override runs too.
    for (const auto& port : node->Ports())
        port->ClearConnections();
    m_nodes.erase(it);
}

GraphNode* Graph::FindNode(const std::string& nodeName) const {
    for (const auto& node : m_nodes)
        if (node->name == nodeName) return node.get();
    return nullptr;
}

// Goes through RemoveNode so that nodes hear about lost connections, which the destructor skips.
void Graph::Clear() {
    while (!m_nodes.empty())
        RemoveNode(m_nodes.back().get());
}

void Graph::Read(const Json&) {}

// The old nodes are gone before the document is checked, so a failed load does not bring them
// back.
void Graph::Load(const Json& document) {
    Clear();
    try {
        if (!document.IsObject()) throw GraphError("graph: not an object");
        Read(Fields(document));
        if (const Json* nodes = document.Find("nodes")) {
            for (const Json& entry : nodes->AsArray()) {
                const std::string& nodeName = Text(entry, "name", "graph node");
                const std::string& type = Text(entry, "type", "graph node " + nodeName);
                auto factory = Factories().find(type);
                if (factory == Factories().end())
                    throw GraphError("graph node " + nodeName + ": unknown type " + type);
                // Connections refer to nodes by name, so a name must be unique within a document.
                if (FindNode(nodeName)) throw GraphError("graph node " + nodeName + ": named twice");
                GraphNode* node = AddNode(factory->second());
                node->name = nodeName;
                if (const Json* ports = entry.Find("ports"))
                    for (const Json& port : ports->AsArray()) {
                        const std::string what = "graph node " + nodeName + " port";
                        const std::string& portName = Text(port, "name", what);
                        const std::string& direction = Text(port, "direction", what + " " + portName);
                        if (direction != "input" && direction != "output")
                            throw GraphError(what + " " + portName + ": direction " + direction);
                        // A missing or non-text type becomes empty. It has no effect on a port the
                        // node's factory has already added.
                        const Json* valueType = port.Find("type");
                        node->AddPort(portName,
                                      direction == "input" ? NodePort::Direction::Input
                                                           : NodePort::Direction::Output,
                                      valueType && valueType->IsString() ? valueType->AsString() : "");
                    }
                // The node can look up its ports here, but no connection exists yet.
                node->Read(Fields(entry));
            }
        }
        // Linking waits until all nodes exist, so a node may be listed after others that lead to
        // it.
        if (const Json* connections = document.Find("connections")) {
            for (const Json& link : connections->AsArray()) {
                const std::string& fromName = Text(link, "from", "graph connection");
                const std::string& toName = Text(link, "to", "graph connection");
                const std::string what = "graph connection " + fromName + " -> " + toName;
                GraphNode* from = FindNode(fromName);
                GraphNode* to = FindNode(toName);
                if (!from || !to) throw GraphError(what + ": no such node");
                NodePort* output = from->GetOutputPort(Text(link, "output", what));
                NodePort* input = to->GetInputPort(Text(link, "input", what));
                if (!output || !input) throw GraphError(what + ": no such port");
                // The directions are right by now, so a refusal means differing value types or a
                // link listed twice.
                if (!output->Connect(*input)) throw GraphError(what + ": the ports do not fit");
            }
        }
    } catch (const JsonError& e) {
        // Rethrown as GraphError, so callers handle a single error type for bad documents.
        Clear();
        throw GraphError(std::string("graph: ") + e.what());
    } catch (...) {
        Clear();
        throw;
    }
}

void Graph::LoadText(const std::string& text) {
    Json document;
    try {
        document = Json::Parse(text);
    } catch (const JsonError& e) {
        // Load is not reached when parsing fails, so the graph is emptied here to give the same
        // result.
        Clear();
        throw GraphError(std::string("graph: ") + e.what());
    }
    Load(document);
}

} // namespace sky
