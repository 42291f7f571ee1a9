#pragma once
// An achievement; receives every game event routed to achievements while it is active.

#include "quests/IEvent.h"

class Achievement : public GameEventHandlers {};
