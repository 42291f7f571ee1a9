/*
 * Appends messages to an on-screen text and drops them without one.
 */
#include "frontend/AdsDebug.h"

namespace UITemplate {

void Debug::LogMessage(const std::string& message) {
    if (auto* text = logText.Get()) text->text += "\n" + message;
}

} // namespace UITemplate
