#pragma once
// Whole-file text helpers of the tuning tools.

#include <optional>
#include <string>

namespace CharacterUtils {

class IO {
public:
    // The whole text, or nothing when the file does not exist or cannot be read.
    static std::optional<std::string> ReadTextFile(const std::string& path);
    // Replaces the file with the text; false when it could not be written.
    static bool WriteTextFile(const std::string& path, const std::string& text);
};

} // namespace CharacterUtils
