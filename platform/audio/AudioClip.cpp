/*
 * Stores a clip's name and length after checking the length.
 */
#include "platform/audio/AudioClip.h"

#include <stdexcept>

namespace sky {

AudioClip::AudioClip(std::string name, float length) : m_name(std::move(name)), m_length(length) {
    // Written as a negated >= so that NaN is refused along with negative lengths; zero passes.
    if (!(length >= 0.0f)) throw std::invalid_argument("Audio clip " + m_name + " has an invalid length");
}

} // namespace sky
