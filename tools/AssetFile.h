#pragma once
// Writing the assets the tools make from authored content.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace tools {

// Written beside the target and moved over it, so a failed run never leaves half an asset behind.
inline void WriteAssetFile(const std::filesystem::path& path, const std::string& text) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) throw std::runtime_error("can't write " + temp.string());
    }
    std::filesystem::rename(temp, path);
}

} // namespace tools
