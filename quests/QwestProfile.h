#pragma once
// The stored quest state: the names of the completed quests ("QwestStatus") and whether the screen arrow
// to the marked quest's target is shown ("QwestArrow").

#include "foundation/OrvaneSerializier.h"

#include <string>

class QwestProfile {
public:
    using StatusTable = serialization::TextDictionary<bool>;

    // Every completed, non-repeatable quest's name maps to true; empty when nothing is stored.
    static StatusTable QwestStatus();
    static void SetQwestStatus(const StatusTable& status);
    // Adds the name and stores the table, unless the name is there already.
    static void AddCompleted(const std::string& name);

    static bool QwestArrow(); // default true
    static void SetQwestArrow(bool show);
};
