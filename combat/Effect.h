#pragma once
// Base of pooled effects: set up when placed, taken down when it goes.

#include "platform/core/Component.h"

class Effect : public sky::Component {
public:
    virtual void Init() {}
    virtual void DeInit() {}
};
