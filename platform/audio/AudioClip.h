#pragma once
// A sound asset: headless, only its name and length matter. Clips are shared; identity tells two apart.

#include <memory>
#include <string>

namespace sky {

class AudioClip {
public:
    // Throws std::invalid_argument for a negative length.
    AudioClip(std::string name, float length);
    static std::shared_ptr<AudioClip> Create(std::string name, float length) {
        return std::make_shared<AudioClip>(std::move(name), length);
    }
    const std::string& name() const { return m_name; }
    float length() const { return m_length; }

private:
    std::string m_name;
    float m_length;
};

} // namespace sky
