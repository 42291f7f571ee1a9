#pragma once
// Told the class and the wall time of each update, physics-step and late hook an engine runs, for
// benchmarks that split a frame's cost; none by default.

#include <typeinfo>

namespace sky {

using HookTimer = void (*)(const std::type_info& component, double seconds);
void SetHookTimer(HookTimer timer);

} // namespace sky
