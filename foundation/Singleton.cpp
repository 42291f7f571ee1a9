/*
 * Shortens type names for singletons and records which singleton types have ended; the record
 * lives in the running engine, so it goes away with it.
 */
#include "foundation/Singleton.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

std::string SingletonTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free deleter; on failure the raw
    // type name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    auto pos = full.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

void SingletonEnds::Mark(const std::type_info& type) {
    if (auto* engine = sky::Engine::Current()) engine->System<SingletonEnds>().ended.emplace_back(type);
}

bool SingletonEnds::Ended(const std::type_info& type) {
    auto* engine = sky::Engine::Current();
    if (!engine) return true;
    auto* ends = engine->FindSystem<SingletonEnds>();
    return ends &&
           std::find(ends->ended.begin(), ends->ended.end(), std::type_index(type)) != ends->ended.end();
}
