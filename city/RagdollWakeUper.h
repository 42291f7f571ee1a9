#pragma once
// The knock-down and get-up state machine of a ragdoll body. Here the call that keeps a body down; the
// states themselves join with the ragdoll body.

#include "platform/core/Component.h"

class RagdollWakeUper : public sky::Component {
public:
    // True begins the get-up; false knocks the body down again.
    virtual void SetRagdollWakeUpStatus(bool /*wakeUp*/) {}
};
