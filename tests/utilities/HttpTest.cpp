/*
 * Runs sky::Http against a LoopbackServer in the same process and checks what the request
 * callbacks receive. Each request goes through three steps that the tests keep in order: Get
 * starts it, WaitForIdle lets the background work finish, and the next Engine::Frame hands the
 * reply to the callback. Handlers registered on the server run on other threads and write to
 * locals that the test reads only after that wait. The cases cover a normal reply, error statuses,
 * requests that end without a usable reply, a throwing callback, and an engine destroyed before
 * delivery.
 */
#include "LoopbackServer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/http/Http.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>

namespace {

// A loopback port nothing listens on.
int ClosedPort() {
    // The port field stays 0 in the zeroed address, so bind lets the system pick a free port and
    // getsockname reads back which one it was. Closing the socket leaves that number without a
    // listener, so a connection to it is refused.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // getsockname reads this as the buffer size before it overwrites it, so it has to be set
    // first.
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    return ntohs(addr.sin_port);
}

class HttpTest : public ::testing::Test {
protected:
    // Starts a GET, lets the worker finish and returns what the next frame delivered.
    std::optional<sky::HttpResponse> Fetch(const std::string& url, sky::HttpHeaders headers = {},
                                           sky::HttpTimeouts timeouts = {}) {
        std::optional<sky::HttpResponse> got;
        // The callback writes to a local by reference, which works because delivery happens in the
        // Frame call below, before this method returns. If nothing is delivered the result stays
        // empty, so callers assert on it before looking inside.
        sky::Http::Get(url, headers, timeouts, [&](const sky::HttpResponse& r) { got = r; });
        sky::Http::WaitForIdle();
        engine.Frame(0.02f);
        return got;
    }

    // Members are destroyed in reverse order, so the server releases its blocked handlers and
    // joins its thread while the engine still exists.
    sky::Engine engine;
    LoopbackServer server;
};

TEST_F(HttpTest, GetSendsItsHeadersAndTheReplyArrivesOnTheMainThreadInAFrame) {
    std::string path, token, other;
    server.server.Get("/getTime_1_0", [&](const httplib::Request& req, httplib::Response& res) {
        path = req.path;
        token = req.get_header_value("Auth-Token");
        other = req.get_header_value("X-Other");
        res.set_content("{\"code\":0}", "application/json");
    });

    std::optional<sky::HttpResponse> got;
    std::thread::id deliveredOn;
    sky::Http::Get(server.Url("/getTime_1_0"), {{"Auth-Token", "abc123"}, {"X-Other", "two"}}, {},
                   [&](const sky::HttpResponse& r) {
                       got = r;
                       deliveredOn = std::this_thread::get_id();
                   });
    sky::Http::WaitForIdle();
    // The request is already complete here, so an empty result shows that completion alone does
    // not call back; it takes a frame.
    EXPECT_FALSE(got) << "delivered outside a frame";
    engine.Frame(0.02f);

    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "{\"code\":0}");
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_EQ(path, "/getTime_1_0");
    EXPECT_EQ(token, "abc123");
    EXPECT_EQ(other, "two");
}

TEST_F(HttpTest, ErrorStatusesAreFailuresThatKeepTheirBody) {
    server.server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("{\"code\":0,\"message\":1}", "application/json");
    });
    auto got = Fetch(server.Url("/broken"));
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->status, 500);
    EXPECT_EQ(got->body, "{\"code\":0,\"message\":1}");
    // The error text is set even though the server did answer, so callers can rely on it for HTTP
    // errors as well as transport errors.
    EXPECT_FALSE(got->error.empty());

    // No handler is registered for this path, so the server itself answers 404.
    got = Fetch(server.Url("/missing"));
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->status, 404);
}

TEST_F(HttpTest, TransportFailuresAndRefusedRequestsAreReportedNotThrown) {
    // This handler stays blocked until the fixture's server is destroyed, so the client can only
    // get out of the request by its own timeout.
    server.server.Get("/hang", [&](const httplib::Request&, httplib::Response& res) {
        server.Hang();
        res.set_content("late", "text/plain");
    });
    // One byte more than the limit, the smallest body that has to be refused.
    server.server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(sky::Http::MaxBodyBytes + 1, 'x'), "text/plain");
    });
    struct Case {
        const char* what;
        std::string url;
        // The CR LF inside the last case's value would end the header line and begin a second
        // header if it were sent as it stands.
        sky::HttpHeaders headers;
    } cases[] = {
        {"hang", server.Url("/hang"), {}},
        {"connection refused", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", {}},
        {"reply too large", server.Url("/huge"), {}},
        {"not http", "file:///etc/hostname", {}},
        {"header injection", server.Url("/huge"), {{"Auth-Token", "a\r\nX-Evil: 1"}}},
    };
    sky::HttpTimeouts shortWait{1.0f, 0.3f};
    for (auto& c : cases) {
        auto got = Fetch(c.url, c.headers, shortWait);
        ASSERT_TRUE(got) << c.what;
        EXPECT_FALSE(got->ok) << c.what;
        EXPECT_FALSE(got->error.empty()) << c.what;
        // Unlike a 500 reply, which keeps its body, these failures deliver none, not even a
        // partial one.
        EXPECT_TRUE(got->body.empty()) << c.what;
    }
}

TEST_F(HttpTest, ThrowingHandlerIsLoggedAndTheFrameGoesOn) {
    server.server.Get(
        "/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    int after = 0;
    sky::Http::Get(server.Url("/ok"), {}, {},
                   [](const sky::HttpResponse&) { throw std::runtime_error("bad"); });
    sky::Http::Get(server.Url("/ok"), {}, {}, [&](const sky::HttpResponse&) { ++after; });
    sky::Http::WaitForIdle();
    // The capture has to exist before the frame, because the callback throws, and is logged,
    // during delivery.
    sky::LogCapture log;
    engine.Frame(0.02f);
    EXPECT_EQ(log.Count(sky::LogLevel::Exception), 1);
    EXPECT_EQ(after, 1);
}

TEST(HttpEngineTest, ReplyForAnEngineThatIsGoneIsDropped) {
    LoopbackServer server;
    server.server.Get(
        "/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    bool called = false;
    {
        sky::Engine engine;
        sky::Http::Get(server.Url("/ok"), {}, {}, [&](const sky::HttpResponse&) { called = true; });
    }
    // The engine that started the request has already been destroyed, so the reply completes with
    // no owner. The frame of a second engine then shows that it is not passed on to whichever
    // engine comes next.
    sky::Http::WaitForIdle();
    sky::Engine next;
    next.Frame(0.02f);
    EXPECT_FALSE(called);
}

} // namespace
