/*
 * Finds assets by name and returns their text, or lists the names in a folder. A lookup tries the
 * texts set in memory first, then the content root, then the baked root, and the first hit wins.
 * The overrides and the content root are process-wide statics, which their setters change under
 * one mutex.
 */
#include "platform/core/Assets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#ifndef SKYLINE_CONTENT_DIR
#define SKYLINE_CONTENT_DIR "content/data"
#endif
#ifndef SKYLINE_BAKED_DIR
#define SKYLINE_BAKED_DIR ""
#endif

namespace sky {

namespace {
std::mutex g_mutex;
std::map<std::string, std::string>& Overrides() {
    static std::map<std::string, std::string> m;
    return m;
}
std::string& RootRef() {
    // The environment variable is read once, on first use, and beats the built-in folder; a later
    // SetRoot replaces either.
    static std::string root = [] {
        if (const char* env = std::getenv("SKYLINE_CONTENT")) return std::string(env);
        return std::string(SKYLINE_CONTENT_DIR);
    }();
    return root;
}
// Refuses empty names, absolute ones and those with a ".." part, which would lead out of the root.
// "a/../b" is refused, while "a..b" passes because whole path parts are compared.
bool SafeName(const std::string& name) {
    // Asset names are relative paths inside the content folder.
    if (name.empty() || name.front() == '/') return false;
    std::filesystem::path p(name);
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}
} // namespace

std::optional<std::string> Assets::LoadText(const std::string& name) {
    {
        std::lock_guard lock(g_mutex);
        auto it = Overrides().find(name);
        // Returned as a copy made under the lock. An override is matched by its exact name, before
        // the name check and without trying extensions.
        if (it != Overrides().end()) return it->second;
    }
    if (!SafeName(name)) return std::nullopt;
    for (const std::string* root : {&Root(), &BakedRoot()}) {
        if (root->empty()) continue;
        // The bare name goes first, so "Config/A" beats "Config/A.txt", which beats
        // "Config/A.json" in the same root.
        for (const char* ext : {"", ".txt", ".json"}) {
            std::filesystem::path p = std::filesystem::path(*root) / (name + ext);
            // With an error code, a path that can't be examined counts as no file instead of
            // throwing.
            std::error_code ec;
            if (!std::filesystem::is_regular_file(p, ec)) continue;
            std::ifstream in(p, std::ios::binary);
            if (!in) continue;
            std::ostringstream ss;
            ss << in.rdbuf();
            return ss.str();
        }
    }
    return std::nullopt;
}

void Assets::SetRoot(std::string folder) {
    std::lock_guard lock(g_mutex);
    RootRef() = std::move(folder);
}

const std::string& Assets::Root() {
    return RootRef();
}

const std::string& Assets::BakedRoot() {
    static const std::string root = SKYLINE_BAKED_DIR;
    return root;
}

void Assets::SetText(const std::string& name, std::string text) {
    std::lock_guard lock(g_mutex);
    Overrides()[name] = std::move(text);
}

void Assets::ClearTexts() {
    std::lock_guard lock(g_mutex);
    Overrides().clear();
}

std::vector<std::string> Assets::List(const std::string& folder) {
    std::vector<std::string> out;
    if (!folder.empty() && !SafeName(folder)) return out;
    for (const std::string* root : {&Root(), &BakedRoot()}) {
        // An empty root would turn the path into one relative to the working directory.
        if (root->empty()) continue;
        std::error_code ec;
        // A folder missing from a root yields an empty walk through the error code, not an
        // exception. Subfolders aren't entered.
        for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(*root) / folder, ec)) {
            if (!e.is_regular_file()) continue;
            auto stem = e.path().stem().string();
            out.push_back(folder.empty() ? stem : folder + "/" + stem);
        }
    }
    // Sorted first because unique drops only neighbouring duplicates, such as a name present in
    // both roots or with two extensions.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace sky
