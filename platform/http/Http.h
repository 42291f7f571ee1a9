#pragma once
// HTTP GET off the main thread. The transfer runs on a worker; its outcome comes back on the main thread,
// at the start of a later frame of the engine that asked. Failures (no connection, time-out, an error
// status) arrive as a response with `ok` false; nothing is thrown into the frame.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sky {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpTimeouts {
    float connectSeconds = 10.0f;
    float totalSeconds = 30.0f; // the whole transfer, connection included
};

struct HttpResponse {
    bool ok = false;   // a reply with a 2xx status arrived in full
    int status = 0;    // the reply's status; 0 when none arrived
    std::string body;  // the reply text, also for error statuses
    std::string error; // why it failed; never holds header values
};

class Http {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // Replies larger than this fail instead of growing without bound.
    static constexpr size_t MaxBodyBytes = 4u << 20;

    // Only http and https addresses are fetched. When the engine that asked is gone before the reply,
    // the callback is dropped.
    static void Get(const std::string& url, const HttpHeaders& headers, const HttpTimeouts& timeouts,
                    Callback callback);

    // Blocks until every transfer started so far has ended on its worker; callbacks still wait for a
    // frame. Used at shut-down and by tests.
    static void WaitForIdle();
    static int InFlight();
};

} // namespace sky
