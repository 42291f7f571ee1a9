/*
 * Gives static access to the NavigationWorld of the running engine: mesh queries and area costs
 * are passed on unchanged, with the world looked up on each call. Area names come from a fixed
 * table instead and need no engine.
 */
#include "platform/navigation/Navigation.h"

#include "platform/navigation/NavigationWorld.h"

#include <array>

namespace sky {

namespace {

// The areas the game knows by name; the rest of the 16 are unnamed.
constexpr std::array<const char*, Navigation::kAreaCount> kAreaNames = {"Ground", "Blocked", "Water"};

NavigationWorld& World() {
    return Engine::Get().System<NavigationWorld>();
}

} // namespace

// Drops the route and mesh version together with the corners, so no polygons stay behind for
// corners that are gone.
void NavigationPath::Clear() {
    status = NavigationPathStatus::Invalid;
    corners.clear();
    m_route.clear();
    m_meshVersion = 0;
}

float NavigationPath::Length() const {
    // Fewer than two corners give 0. Corners (0,0,0), (3,0,4) and (3,0,10) give 5 + 6 = 11.
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i)
        length += glm::length(corners[i] - corners[i - 1]);
    return length;
}

int Navigation::GetAreaFromName(const std::string& name) {
    // Table entries without a name are null and must be skipped before the comparison. "Water"
    // gives 2; case matters, so "water" gives -1.
    for (int i = 0; i < kAreaCount; ++i)
        if (kAreaNames[i] && name == kAreaNames[i]) return i;
    return -1;
}

std::string Navigation::GetAreaName(int area) {
    if (area < 0 || area >= kAreaCount || !kAreaNames[area]) return "";
    return kAreaNames[area];
}

float Navigation::GetAreaCost(int area) {
    return World().areaCost(area);
}

void Navigation::SetAreaCost(int area, float cost) {
    World().SetAreaCost(area, cost);
}

bool Navigation::hasMesh() {
    return World().hasMesh();
}

bool Navigation::CalculatePath(const Vector3& source, const Vector3& target, int areaMask,
                               NavigationPath& path) {
    return World().CalculatePath(source, target, areaMask, path);
}

bool Navigation::SamplePosition(const Vector3& source, NavigationHit& hit, float maxDistance, int areaMask) {
    return World().SamplePosition(source, hit, maxDistance, areaMask);
}

bool Navigation::Raycast(const Vector3& source, const Vector3& target, NavigationHit& hit, int areaMask) {
    return World().Raycast(source, target, hit, areaMask);
}

} // namespace sky
