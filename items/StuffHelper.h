#pragma once
// The outfit attachment points of a body; here the clothes it wears by default, which its ragdoll copies.

#include "platform/core/Component.h"

#include <string>
#include <vector>

class StuffHelper : public sky::Component {
public:
    std::vector<std::string> DefaultClotheses; // clothes items by name
};
