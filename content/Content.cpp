#include "content/Content.h"

#include <vector>

namespace content {

namespace {
std::vector<std::function<void()>>& Registrations() {
    static std::vector<std::function<void()>> r;
    return r;
}
} // namespace

int AddRegistration(std::function<void()> fn) {
    Registrations().push_back(std::move(fn));
    return static_cast<int>(Registrations().size());
}

void RegisterAll() {
    // Every call registers again, so authored content replaces whatever a test registered under its names.
    for (auto& fn : Registrations())
        fn();
}

} // namespace content
