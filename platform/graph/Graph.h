#pragma once
// Node-graph assets: typed nodes with named input and output ports, connections from outputs to inputs,
// loaded from JSON. A node answers the value of its output ports and hears about connections made or
// removed, so authored graphs (a boss's states) can resolve what their ports lead to.

#include "platform/json/Json.h"

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace sky {

class Graph;
class GraphNode;

class GraphError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NodePort {
public:
    enum class Direction { Input, Output };

    NodePort(GraphNode* node, std::string name, Direction direction, std::string valueType)
        : m_node(node), m_name(std::move(name)), m_direction(direction), m_valueType(std::move(valueType)) {}

    GraphNode* node() const { return m_node; }
    const std::string& name() const { return m_name; }
    Direction direction() const { return m_direction; }
    bool IsInput() const { return m_direction == Direction::Input; }
    bool IsOutput() const { return m_direction == Direction::Output; }
    // The type name of the values it carries; connected ports carry the same type.
    const std::string& valueType() const { return m_valueType; }

    const std::vector<NodePort*>& connections() const { return m_connections; }
    bool IsConnected() const { return !m_connections.empty(); }
    bool IsConnectedTo(const NodePort* other) const;
    // The port at the other end of connection `i`; none past the last.
    NodePort* Connection(size_t i = 0) const { return i < m_connections.size() ? m_connections[i] : nullptr; }

    // Whether this port may be connected to `other`: one output and one input of the same value type on two
    // ports of one graph, not already connected.
    bool CanConnectTo(const NodePort& other) const;
    // Connects and tells both nodes (the output's node first); false, and nothing changes, when it cannot.
    bool Connect(NodePort& other);
    // Removes the connection to `other` and tells both nodes; false when there was none.
    bool Disconnect(NodePort& other);
    void ClearConnections();

private:
    friend class GraphNode;
    GraphNode* m_node;
    std::string m_name;
    Direction m_direction;
    std::string m_valueType;
    std::vector<NodePort*> m_connections;
};

class GraphNode {
public:
    virtual ~GraphNode() = default;

    std::string name;

    Graph* graph() const { return m_graph; }
    // A port of that name and direction; the existing one when the node already has it.
    NodePort* AddInput(const std::string& portName, const std::string& valueType);
    NodePort* AddOutput(const std::string& portName, const std::string& valueType);
    NodePort* GetPort(const std::string& portName) const;
    NodePort* GetInputPort(const std::string& portName) const;
    NodePort* GetOutputPort(const std::string& portName) const;
    const std::vector<std::unique_ptr<NodePort>>& Ports() const { return m_ports; }
    // Takes a port away with its connections.
    void RemovePort(const std::string& portName);

    // The value of one of this node's output ports; empty by default.
    virtual std::any GetValue(const NodePort& port) const;
    // Run after a connection between `from` (an output) and `to` (an input) was made, on both nodes.
    virtual void OnCreateConnection(NodePort& from, NodePort& to);
    // Run after a connection of `port` (this node's) was removed.
    virtual void OnRemoveConnection(NodePort& port);
    // The node's own fields, from its JSON object's "fields" (after its ports were made).
    virtual void Read(const Json& fields);

private:
    friend class Graph;
    NodePort* AddPort(const std::string& portName, NodePort::Direction direction,
                      const std::string& valueType);
    Graph* m_graph = nullptr;
    std::vector<std::unique_ptr<NodePort>> m_ports;
};

class Graph {
public:
    using NodeFactory = std::function<std::unique_ptr<GraphNode>()>;

    virtual ~Graph();

    // Node types are made by name when a graph is loaded.
    static void RegisterNodeType(const std::string& type, NodeFactory factory);
    static bool HasNodeType(const std::string& type);

    template <class T> T* AddNode(const std::string& nodeName) {
        auto node = std::make_unique<T>();
        node->name = nodeName;
        return static_cast<T*>(AddNode(std::move(node)));
    }
    GraphNode* AddNode(std::unique_ptr<GraphNode> node);
    // Disconnects the node and destroys it.
    void RemoveNode(GraphNode* node);
    GraphNode* FindNode(const std::string& nodeName) const;
    const std::vector<std::unique_ptr<GraphNode>>& Nodes() const { return m_nodes; }
    void Clear();

    // Replaces the graph's nodes by those of the document:
    //   {"fields": {...}, "nodes": [{"name", "type", "ports": [{"name", "direction": "input"|"output",
    //    "type"}], "fields": {...}}], "connections": [{"from", "output", "to", "input"}]}
    // The graph's own fields are read first, then the nodes are made, then connected in order. Throws
    // GraphError naming what is wrong (unknown node type, missing node or port, a connection that does not
    // fit); the graph is then left empty.
    void Load(const Json& document);
    void LoadText(const std::string& text);

    // The graph's own fields, from the document's "fields".
    virtual void Read(const Json& fields);

private:
    std::vector<std::unique_ptr<GraphNode>> m_nodes;
};

} // namespace sky
