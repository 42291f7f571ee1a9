#pragma once
// Text and data assets loaded by name from the content folder ("Config/CameraConfig" finds
// "Config/CameraConfig", ".txt" or ".json"), then from the folder the build bakes assets into (the road
// maps); tests can put texts in place of files.

#include <optional>
#include <string>
#include <vector>

namespace sky {

class Assets {
public:
    // Text of the named asset, or nothing when there is none.
    static std::optional<std::string> LoadText(const std::string& name);
    static void SetRoot(std::string folder);
    static const std::string& Root();
    // Where the build writes the assets it makes from authored content; searched after the content root.
    static const std::string& BakedRoot();
    // A text that stands in for the named asset until cleared.
    static void SetText(const std::string& name, std::string text);
    static void ClearTexts();
    // Names of the assets below a folder of either root (without extensions).
    static std::vector<std::string> List(const std::string& folder);
};

} // namespace sky
