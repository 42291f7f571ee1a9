// Node graphs: nodes made by type from JSON, ports, connections and the hooks nodes hear them by.

#include "platform/graph/Graph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by all Relay nodes so that the order between two nodes can be checked, not just what each
// one heard. The fixture empties it around each test.
std::vector<std::string> g_heard;

// Answers the name of the node its output leads to, and writes down every connection it hears about.
class Relay : public sky::GraphNode {
public:
    int weight = 0;
    // An unconnected port gives an empty any, which callers tell apart with has_value(). A
    // connected one gives a std::string, so any_cast must name exactly that type.
    std::any GetValue(const sky::NodePort& port) const override {
        const sky::NodePort* other = port.Connection();
        return other ? std::any(other->node()->name) : std::any();
    }
    // Both ends get the same from and to, whichever node is listening; the leading name tells
    // which node wrote the line.
    void OnCreateConnection(sky::NodePort& from, sky::NodePort& to) override {
        g_heard.push_back(name + ": " + from.node()->name + "." + from.name() + " -> " + to.node()->name +
                          "." + to.name());
    }
    // Only the node's own port is passed here, so the line can't say what it was connected to.
    void OnRemoveConnection(sky::NodePort& port) override {
        g_heard.push_back(name + ": removed " + port.name());
    }
    void Read(const sky::Json& fields) override {
        // A missing "weight" keeps the default 0, as for node B in kTwoRelays.
        if (const sky::Json* w = fields.Find("weight")) weight = static_cast<int>(w->AsInt());
    }
};

class GraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_heard.clear();
        // LoadText can make only types registered by name. This runs before each test, so
        // registering the same name again has to be harmless.
        sky::Graph::RegisterNodeType("Relay", [] { return std::make_unique<Relay>(); });
    }
    void TearDown() override { g_heard.clear(); }
    sky::Graph graph;
};

// The smallest graph with a connection: A.next leads to B.in, while A.in and B.next stay free.
// Only A has fields.
const char* kTwoRelays = R"({"nodes":[
  {"name":"A","type":"Relay","ports":[{"name":"in","direction":"input","type":"Link"},
                                      {"name":"next","direction":"output","type":"Link"}],"fields":{"weight":3}},
  {"name":"B","type":"Relay","ports":[{"name":"in","direction":"input","type":"Link"},
                                      {"name":"next","direction":"output","type":"Link"}]}],
 "connections":[{"from":"A","output":"next","to":"B","input":"in"}]})";

TEST_F(GraphTest, LoadsNodesByTypeWithTheirPortsFieldsAndConnections) {
    graph.LoadText(kTwoRelays);
    ASSERT_EQ(graph.Nodes().size(), 2u);
    auto* a = dynamic_cast<Relay*>(graph.FindNode("A"));
    auto* b = dynamic_cast<Relay*>(graph.FindNode("B"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->weight, 3);
    EXPECT_EQ(a->graph(), &graph);
    sky::NodePort* next = a->GetOutputPort("next");
    ASSERT_NE(next, nullptr);
    // Inputs and outputs are looked up separately: "next" exists, but as an output.
    EXPECT_EQ(a->GetInputPort("next"), nullptr);
    EXPECT_TRUE(next->IsConnectedTo(b->GetInputPort("in")));
    EXPECT_TRUE(b->GetInputPort("in")->IsConnectedTo(next));
    EXPECT_EQ(std::any_cast<std::string>(a->GetValue(*next)), "B");
    // B's output leads nowhere, so its value is empty.
    EXPECT_FALSE(b->GetValue(*b->GetOutputPort("next")).has_value());
    // Both ends hear about the connection, the output's node first.
    EXPECT_EQ(g_heard, (std::vector<std::string>{"A: A.next -> B.in", "B: A.next -> B.in"}));
}

TEST_F(GraphTest, ConnectionsFitOnlyOutputToInputOfOneTypeOnce) {
    auto* a = graph.AddNode<Relay>("A");
    auto* b = graph.AddNode<Relay>("B");
    sky::NodePort* out = a->AddOutput("next", "Link");
    sky::NodePort* in = b->AddInput("in", "Link");
    sky::NodePort* other = b->AddInput("number", "Float");
    // Asking for an existing name and type returns the same pointer, so the ports already held
    // stay usable.
    EXPECT_EQ(a->AddOutput("next", "Link"), out);              // the same port again
    EXPECT_FALSE(out->Connect(*other));                        // another type
    EXPECT_FALSE(out->Connect(*a->AddOutput("more", "Link"))); // two outputs
    sky::Graph elsewhere;
    auto* c = elsewhere.AddNode<Relay>("C");
    // Name, direction and type all fit here; only the owning graph differs.
    EXPECT_FALSE(out->Connect(*c->AddInput("in", "Link"))); // another graph
    EXPECT_TRUE(in->Connect(*out));                         // either end may ask
    // The pair is already joined, so asking from the other end adds nothing and the count below
    // stays at 1.
    EXPECT_FALSE(out->Connect(*in));
    EXPECT_EQ(out->connections().size(), 1u);

    // Drops the lines written by the successful Connect, leaving only the removals to compare.
    g_heard.clear();
    EXPECT_TRUE(out->Disconnect(*in));
    // The second attempt finds no connection; it returns false and adds no line to g_heard.
    EXPECT_FALSE(out->Disconnect(*in));
    EXPECT_EQ(g_heard, (std::vector<std::string>{"A: removed next", "B: removed in"}));
    EXPECT_FALSE(in->IsConnected());

    // A removed node takes its connections with it, and the other end hears it.
    ASSERT_TRUE(out->Connect(*in));
    g_heard.clear();
    // From here only A's port is read, since b and in belong to the removed node.
    graph.RemoveNode(b);
    EXPECT_FALSE(out->IsConnected());
    // The node being removed hears it first, the reverse of the Disconnect above, which was asked
    // of A's port.
    EXPECT_EQ(g_heard, (std::vector<std::string>{"B: removed in", "A: removed next"}));
}

TEST_F(GraphTest, ABrokenDocumentIsRefusedWithWhatIsWrongAndLeavesNoNodes) {
    // Pairs a document with the exact error text. The connection cases fail only after their nodes
    // have been read, so they also show that nodes already made are thrown away.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"nodes":[{"name":"A","type":"Nowhere"}]})", "graph node A: unknown type Nowhere"},
        {R"({"nodes":[{"name":"A","type":"Relay"},{"name":"A","type":"Relay"}]})",
         "graph node A: named twice"},
        {R"({"nodes":[{"name":"A","type":"Relay"}],"connections":[{"from":"A","output":"x","to":"Z","input":"y"}]})",
         "graph connection A -> Z: no such node"},
        {R"({"nodes":[{"name":"A","type":"Relay","ports":[{"name":"o","direction":"output","type":"T"}]},
                      {"name":"B","type":"Relay","ports":[{"name":"i","direction":"input","type":"U"}]}],
            "connections":[{"from":"A","output":"o","to":"B","input":"i"}]})",
         "graph connection A -> B: the ports do not fit"},
        {R"({"nodes":[{"name":"A","type":"Relay","ports":[{"name":"o","direction":"sideways"}]}]})",
         "graph node A port o: direction sideways"},
        {R"({"nodes":[{"type":"Relay"}]})", "graph node: no \"name\""},
    };
    for (const auto& c : cases) {
        // Starts each case from a filled graph, so the emptiness check below proves that the old
        // nodes go too, not merely that no new ones came.
        graph.LoadText(kTwoRelays);
        try {
            graph.LoadText(c.text);
            // Reached only if LoadText accepted the document; the message tells which case it was.
            ADD_FAILURE() << c.message;
        } catch (const sky::GraphError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_TRUE(graph.Nodes().empty()) << c.message;
    }
    // Text that is not JSON at all comes out as the same exception type, so callers need to catch
    // only GraphError.
    EXPECT_THROW(graph.LoadText("{not json"), sky::GraphError);
}

} // namespace
