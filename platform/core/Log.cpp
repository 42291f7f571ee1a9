/*
 * Sends each entry either to the innermost capture or to standard error, never to both. One mutex
 * guards the capture pointer and the echo switches, and the captures form a stack linked through
 * their previous pointers.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace sky {

namespace {
std::mutex g_logMutex;
LogCapture* g_capture = nullptr;
bool g_echoErrors = true;
bool g_echoInfos = false;

const char* LevelName(LogLevel l) {
    switch (l) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Exception:
        return "exception";
    }
    return "?";
}
} // namespace

void Log::Write(LogLevel level, std::string text) {
    std::lock_guard lock(g_logMutex);
    if (g_capture) {
        g_capture->m_entries.push_back({level, std::move(text)});
        return;
    }
    // The error switch also covers warnings and exceptions; only Info has its own.
    bool echo = level == LogLevel::Info ? g_echoInfos : g_echoErrors;
    if (echo) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
}

void Log::SetEcho(bool errors, bool infos) {
    std::lock_guard lock(g_logMutex);
    g_echoErrors = errors;
    g_echoInfos = infos;
}

LogCapture::LogCapture() {
    std::lock_guard lock(g_logMutex);
    m_previous = g_capture;
    g_capture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_logMutex);
    // Captures must end in reverse order of creation, otherwise this would put back a pointer to
    // one already destroyed.
    g_capture = m_previous;
}

bool LogCapture::Contains(const std::string& text) const {
    // Compares the whole text, so "failed" does not find "load failed".
    for (auto& e : m_entries)
        if (e.text == text) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, const std::string& text) const {
    for (auto& e : m_entries)
        if (e.level == level && e.text == text) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& e : m_entries)
        n += e.level == level;
    return n;
}

} // namespace sky
