#pragma once
// An on-screen text the ads layer can append its lines to while it is being tuned.

#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace UITemplate {

class Debug {
public:
    static inline sky::Ref<sky::Text> logText;

    // Appends a line break and the message to the text, when there is one.
    static void LogMessage(const std::string& message);
    static void InitLog() {}
};

} // namespace UITemplate
