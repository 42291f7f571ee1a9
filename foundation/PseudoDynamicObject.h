#pragma once
// A static prop that turns into a loose body when something strong enough hits it. Here the turn itself;
// the props, their fragments and the contact checks join with the destructible props.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class PseudoDynamicObject : public sky::Component {
public:
    // Turns the prop loose: `force` as an impulse and `direction` as an angular impulse.
    virtual void ReplaceOnDynamic(const sky::Vector3& /*force*/, const sky::Vector3& /*direction*/) {}
};
