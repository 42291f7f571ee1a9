#pragma once
// Durability checks: the test program runs itself again as a child (a fresh process image, since fork
// alone would inherit other tests' threads and locks), the child does its writes and says so, and is
// killed with SIGKILL at once.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace killed_child {

// A fresh database path under the tests' scratch folder (its journal files removed too).
inline std::string FreshDb(const std::string& folder, const std::string& file) {
    std::string dir = std::string(SKYLINE_TEST_TMP) + "/" + folder;
    std::filesystem::create_directories(dir);
    std::string path = dir + "/" + file;
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path + suffix);
    return path;
}

// Child side: the database path when this process is the child of `env`, else null.
inline const char* ChildDb(const char* env) {
    return std::getenv(env);
}

// Child side: tells the parent the writes are done, then waits to be killed.
[[noreturn]] inline void ReadyAndWait(const char* env) {
    int fd = std::atoi(std::getenv((std::string(env) + "_FD").c_str()));
    char c = 1;
    if (write(fd, &c, 1) != 1) _exit(2);
    for (;;)
        pause();
}

// Parent side: runs the tests of `filter` as a child with `env` = dbPath, waits for its word and kills
// it. False when the child could not be started or never got ready.
inline bool RunAndKill(const char* env, const std::string& filter, const std::string& dbPath) {
    int ready[2];
    if (pipe(ready) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(ready[0]);
        setenv(env, dbPath.c_str(), 1);
        setenv((std::string(env) + "_FD").c_str(), std::to_string(ready[1]).c_str(), 1);
        const std::string arg = "--gtest_filter=" + filter;
        execl("/proc/self/exe", "child", arg.c_str(), static_cast<char*>(nullptr));
        _exit(3);
    }
    close(ready[1]);
    char c = 0;
    const bool got = read(ready[0], &c, 1) == 1;
    close(ready[0]);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return got;
}

} // namespace killed_child
