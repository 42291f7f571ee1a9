/*
 * Runs each GET with libcurl on its own worker thread and hands the outcome back through a
 * mailbox. Get checks the input and starts a worker, Perform does the blocking transfer, and the
 * result is queued in the mailbox of the engine that asked. That engine's BeginFrame empties the
 * mailbox and runs the callbacks. The workers are shared by the whole process, whereas each
 * HttpSystem has its own mailbox.
 */
#include "platform/http/Http.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace sky {

namespace {

// Completions waiting for the main thread of one engine.
struct Mailbox {
    std::mutex mutex;
    std::vector<std::pair<Http::Callback, HttpResponse>> done;
};

class HttpSystem final : public EngineSystem {
public:
    // The system holds the lasting reference and workers hold weak ones, so the mailbox goes away
    // with its engine.
    std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();

    void BeginFrame() override {
        std::vector<std::pair<Http::Callback, HttpResponse>> ready;
        {
            std::lock_guard lock(mailbox->mutex);
            // Taking the whole list lets callbacks run without the lock. A callback may call
            // Http::Get, whose refusal path locks this same mailbox; replies queued meanwhile wait
            // for the next frame.
            ready.swap(mailbox->done);
        }
        for (auto& [callback, response] : ready) {
            // Caught per callback, so one that throws does not keep the remaining replies from
            // being delivered.
            try {
                callback(response);
            } catch (const std::exception& e) {
                Log::Exception(std::string("Http: reply handler failed: ") + e.what());
            } catch (...) {
                Log::Exception("Http: reply handler failed");
            }
        }
    }
};

// Worker threads of the process; joined when they are reaped or at exit.
class Workers {
public:
    ~Workers() { WaitForIdle(); }

    void Start(std::function<void()> job) {
        std::lock_guard lock(m_mutex);
        // Finished threads are collected whenever a new one starts, so they do not pile up between
        // calls to WaitForIdle.
        Reap();
        auto entry = std::make_shared<Entry>();
        ++m_inFlight;
        // The lock is still held here, so even a very short job cannot mark itself finished before
        // its thread is stored and its entry listed. The captured entry keeps the flag alive for
        // the worker.
        entry->thread = std::thread([this, entry, job = std::move(job)] {
            job();
            std::lock_guard l(m_mutex);
            entry->finished = true;
            --m_inFlight;
            m_idle.notify_all();
        });
        m_entries.push_back(entry);
    }

    void WaitForIdle() {
        std::list<std::shared_ptr<Entry>> entries;
        {
            std::unique_lock lock(m_mutex);
            // Also waits for jobs that other threads start during the wait, since the count must
            // reach zero.
            m_idle.wait(lock, [&] { return m_inFlight == 0; });
            entries.swap(m_entries);
        }
        // Joined outside the lock, so other threads can use the workers meanwhile. These jobs are
        // already done and the threads are only winding down.
        for (auto& e : entries)
            if (e->thread.joinable()) e->thread.join();
    }

    int InFlight() {
        std::lock_guard lock(m_mutex);
        return m_inFlight;
    }

private:
    struct Entry {
        std::thread thread;
        // Read and written under m_mutex; Reap joins only threads that have set it.
        bool finished = false;
    };
    // Called with the lock held; a finished thread's join returns at once.
    void Reap() {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if ((*it)->finished) {
                (*it)->thread.join();
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::list<std::shared_ptr<Entry>> m_entries;
    int m_inFlight = 0;
};

Workers& TheWorkers() {
    static Workers workers;
    return workers;
}

void InitCurl() {
    static std::once_flag once;
    // Global set-up has to happen once, before any worker uses curl.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

long Millis(float seconds) {
    // At least 1, because curl takes 0 as "use the default" or "no limit" rather than as an
    // immediate time-out: 0.0004 s becomes 1 ms, 10 s becomes 10000.
    return std::max(1L, static_cast<long>(seconds * 1000.0f));
}

struct Transfer {
    std::string body;
    bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Checked before appending, so the body never passes the limit; a reply of exactly 4 MiB is
    // still accepted.
    if (t->body.size() + n > Http::MaxBodyBytes) {
        t->tooLarge = true;
        return 0; // makes curl stop with a write error
    }
    t->body.append(data, n);
    return n;
}

HttpResponse Perform(const std::string& url, const HttpHeaders& headers, const HttpTimeouts& timeouts) {
    HttpResponse out;
    CURL* curl = curl_easy_init();
    if (!curl) {
        out.error = "could not start a transfer";
        return out;
    }
    curl_slist* list = nullptr;
    for (auto& [name, value] : headers)
        list = curl_slist_append(list, (name + ": " + value).c_str());

    Transfer transfer;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for time-outs, which does not work with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Requests to the local machine go direct even when a proxy is set in the environment.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Millis(timeouts.connectSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Millis(timeouts.totalSeconds));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Filled in even when the transfer failed, so a reply cut off midway can carry status 200 with
    // ok false.
    out.status = static_cast<int>(status);
    if (code != CURLE_OK) {
        // The size limit is named first because curl would report it only as a write error.
        // Partial bodies are not passed on.
        out.error = transfer.tooLarge ? "reply too large"
                                      : (errorText[0] ? std::string(errorText) : curl_easy_strerror(code));
    } else if (status < 200 || status >= 300) {
        // Redirects end here too, as curl does not follow them unless asked: a 302 gives "HTTP
        // status 302".
        out.error = "HTTP status " + std::to_string(status);
        out.body = std::move(transfer.body);
    } else {
        out.ok = true;
        out.body = std::move(transfer.body);
    }
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return out;
}

} // namespace

void Http::Get(const std::string& url, const HttpHeaders& headers, const HttpTimeouts& timeouts,
               Callback callback) {
    // Looked up on the calling thread, so the reply is tied to the engine that asked.
    std::weak_ptr<Mailbox> mailbox = Engine::Get().System<HttpSystem>().mailbox;
    auto deliver = [mailbox](Callback cb, HttpResponse r) {
        if (auto box = mailbox.lock()) {
            std::lock_guard lock(box->mutex);
            box->done.emplace_back(std::move(cb), std::move(r));
        }
    };

    // A header line break would let a value smuggle in headers or a second request.
    bool badHeader = std::any_of(headers.begin(), headers.end(),
                                 [](auto& h) { return HasLineBreak(h.first) || HasLineBreak(h.second); });
    if (badHeader || HasLineBreak(url)) {
        HttpResponse r;
        r.error = badHeader ? "header with a line break refused" : "address with a line break refused";
        // A refusal takes the same route as a reply, so the callback never runs inside Get itself.
        deliver(std::move(callback), std::move(r));
        return;
    }

    InitCurl();
    // The address, headers and time-outs are copied because the caller's references may be gone
    // when the worker runs; mutable allows the callback to be moved out.
    TheWorkers().Start([url, headers, timeouts, callback = std::move(callback), deliver]() mutable {
        deliver(std::move(callback), Perform(url, headers, timeouts));
    });
}

void Http::WaitForIdle() {
    TheWorkers().WaitForIdle();
}

int Http::InFlight() {
    // Counts transfers of all engines in the process; refused requests never reach the workers and
    // are not included.
    return TheWorkers().InFlight();
}

} // namespace sky
