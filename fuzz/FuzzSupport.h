#pragma once
// Shared by the fuzz targets: quiet logs, a fresh in-memory profile per input, and a check that stops the
// run with a message when an invariant breaks.

#include "foundation/OrvaneSerializier.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace fuzz {

// Enumerations as the profile stores them: by member name, a flag set joined by ",".
enum class Kind : int { None = 0, Walk = 1, Drive = 2 };
enum class Flags : int { None = 0, Read = 1, Write = 2, Run = 4 };

} // namespace fuzz

template <> struct sky::EnumMembers<fuzz::Kind> {
    static constexpr std::pair<fuzz::Kind, std::string_view> list[] = {
        {fuzz::Kind::None, "None"}, {fuzz::Kind::Walk, "Walk"}, {fuzz::Kind::Drive, "Drive"}};
};
template <> struct EnumDescription<fuzz::Kind> { static constexpr const char* Name = "Game.Kind"; };
template <> struct sky::EnumMembers<fuzz::Flags> {
    static constexpr std::pair<fuzz::Flags, std::string_view> list[] = {{fuzz::Flags::None, "None"},
                                                                        {fuzz::Flags::Read, "Read"},
                                                                        {fuzz::Flags::Write, "Write"},
                                                                        {fuzz::Flags::Run, "Run"}};
};
template <> struct EnumDescription<fuzz::Flags> {
    static constexpr const char* Name = "Game.Flags";
    static constexpr bool Flags = true;
};

namespace fuzz {

inline void Quiet() {
    sky::Log::SetEcho(false, false);
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void FreshProfile() {
    sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
}

inline void Check(bool ok, const char* what, const std::string& detail = {}) {
    if (ok) return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n%s\n", what, detail.c_str());
    std::abort();
}

} // namespace fuzz
