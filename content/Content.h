#pragma once
// Authored content registers its scenes and templates through CONTENT_REGISTER in its own file;
// RegisterAll runs every registration (again on each call, replacing what was registered under the same
// names since).

#include <functional>

namespace content {

void RegisterAll();
int AddRegistration(std::function<void()> fn);

} // namespace content

#define CONTENT_CONCAT2(a, b) a##b
#define CONTENT_CONCAT(a, b) CONTENT_CONCAT2(a, b)
// At namespace scope in a content .cpp: CONTENT_REGISTER { Engine::RegisterScene(...); }
#define CONTENT_REGISTER                                                                                     \
    static void CONTENT_CONCAT(contentRegister_, __LINE__)();                                                \
    [[maybe_unused]] static const int CONTENT_CONCAT(contentRegistered_, __LINE__) =                         \
        ::content::AddRegistration(&CONTENT_CONCAT(contentRegister_, __LINE__));                             \
    static void CONTENT_CONCAT(contentRegister_, __LINE__)()
