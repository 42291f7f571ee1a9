#pragma once
// A step of a quest; receives the game events routed to its quest while it is the current task.

#include "quests/IEvent.h"

class BaseTask : public GameEventHandlers {};
