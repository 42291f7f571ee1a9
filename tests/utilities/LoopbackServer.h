#pragma once
// A small HTTP server on 127.0.0.1 with a port of its own choosing, for the HTTP and time-server tests.
// Handlers that should hang block until the server is released, so no test waits on a clock of its own.

#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class LoopbackServer {
public:
    LoopbackServer() {
        port = server.bind_to_any_port("127.0.0.1");
        // The socket already listens, so requests made before the loop starts just queue.
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~LoopbackServer() {
        Release();
        // A stop before the loop started would be missed.
        while (!server.is_running())
            std::this_thread::yield();
        server.stop();
        thread.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // Blocks the calling handler until Release.
    void Hang() {
        std::unique_lock lock(mutex);
        released.wait(lock, [this] { return isReleased; });
    }
    void Release() {
        std::lock_guard lock(mutex);
        isReleased = true;
        released.notify_all();
    }

    httplib::Server server;
    int port = 0;

private:
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    bool isReleased = false;
};
