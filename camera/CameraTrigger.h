#pragma once
// Marks a body that camera event volumes react to (the hero's); it has no behaviour of its own.

#include "platform/core/Component.h"

class CameraTrigger : public sky::Component {};
