/*
 * Reads and replaces whole files in binary mode, so line endings pass through unchanged, and
 * reports failure through the return value.
 */
#include "camera/IO.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace CharacterUtils {

std::optional<std::string> IO::ReadTextFile(const std::string& path) {
    std::error_code ec;
    // With the error_code overload, a failed status query counts as "not a regular file" instead
    // of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IO::WriteTextFile(const std::string& path, const std::string& text) {
    // Written beside the file and renamed over it, so a failed write never leaves half a text.
    std::filesystem::path target(path);
    std::filesystem::path temp = target;
    temp += ".tmp";
    {
        // The inner scope closes the stream before the rename, which Windows may refuse for an
        // open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (!ec) return true;
    std::filesystem::remove(temp, ec);
    return false;
}

} // namespace CharacterUtils
