#pragma once
// The player profile: every value that survives a restart is one tagged JSON text under "v1_3_" + key in
// the preferences store, written and flushed at once and read back (and parsed again) on every read.
// Arrays are key + "Length" plus one value per key + index.

#include "foundation/OrvaneSerializier.h"
#include "platform/prefs/Prefs.h"

#include <algorithm>
#include <any>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class BaseProfile {
public:
    static constexpr const char* SerializationPrefix = "v1_3_";
    static constexpr const char* ArrayLengthInteline = "Length";
    // No array the game keeps comes near this many elements.
    static constexpr int32_t kMaxArrayLength = 1 << 16;

    // Thrown by GetValue when nothing usable is stored.
    class NullValueStoredExeption : public std::exception {
    public:
        const char* what() const noexcept override { return ""; }
    };

    template <class T> static void StoreValue(const T& value, const std::string& key) {
        sky::Prefs::SetString(Prefixed(key), OrvaneSerializier::JSONSerialize(value));
        sky::Prefs::Flush();
    }

    // The stored value as T; when nothing usable is stored, stores defaultValue and returns it.
    template <class T> static T ResolveValue(const std::string& key, const T& defaultValue) {
        T out{};
        if (Read(key, out) == ReadStatus::Ok) return out;
        StoreValue(defaultValue, key);
        return defaultValue;
    }

    // The stored value as T, or T's empty value (unreadable text is logged).
    template <class T> static T ResolveValueWitoutDefault(const std::string& key) {
        T out{};
        ReadStatus status = Read(key, out);
        if (status == ReadStatus::Ok) return out;
        if (status == ReadStatus::Unparsable || status == ReadStatus::Unconvertible) LogLoadError(key);
        return T{};
    }

    // The stored value as T; throws NullValueStoredExeption when nothing usable is stored and
    // std::invalid_argument / std::out_of_range when the value cannot be converted to T.
    template <class T> static T GetValue(const std::string& key) {
        T out{};
        std::exception_ptr conversionError;
        switch (Read(key, out, &conversionError)) {
        case ReadStatus::Ok:
            return out;
        case ReadStatus::Unconvertible:
            std::rethrow_exception(conversionError);
        default:
            throw NullValueStoredExeption();
        }
    }

    template <class T> static void StoreArray(const std::vector<T>& values, const std::string& key) {
        StoreValue(static_cast<int32_t>(values.size()), key + ArrayLengthInteline);
        for (size_t i = 0; i < values.size(); ++i)
            StoreValue(static_cast<T>(values[i]), key + std::to_string(i));
    }

    // The stored array; nothing when its length is 0 or it was never stored (its length 0 is then stored).
    template <class T> static std::optional<std::vector<T>> ResolveArray(const std::string& key) {
        int32_t length = ArrayLength(key);
        if (length <= 0) return std::nullopt;
        std::vector<T> out;
        out.reserve(static_cast<size_t>(length));
        for (int32_t i = 0; i < length; ++i)
            out.push_back(ResolveValueWitoutDefault<T>(key + std::to_string(i)));
        return out;
    }

    static void ClearArray(const std::string& key);

    template <class T> static void StoreLastElementOfArray(const T& value, const std::string& key) {
        int32_t length = std::max(ArrayLength(key), 0);
        StoreValue(length + 1, key + ArrayLengthInteline);
        StoreValue(value, key + std::to_string(length));
    }

    static bool HasKey(const std::string& key);
    // Deletes one value; no flush of its own.
    static void ClearValue(const std::string& key);
    // Deletes every key of the store, the plain integer preferences included.
    static void ClearProfile();
    // The new-game reset: deletes progress, keeps the system settings and everything not listed. The
    // whole reset reaches the store as one durable write before this returns.
    static void ClearBaseProfileWithoutSystemSettings();

    // "SoundVolume" is kept as a double, "MusicVolume" as a float; both default to 1.
    static float SoundVolume();
    static void SetSoundVolume(float value);
    static float MusicVolume();
    static void SetMusicVolume(float value);
    static bool SkipTraining();
    static void SetSkipTraining(bool value);

    static std::string Prefixed(const std::string& key) { return SerializationPrefix + key; }

private:
    enum class ReadStatus { Ok, Unparsable, Nothing, OtherType, Unconvertible };

    // The deserialized value under the key, or the reason there is none.
    static std::any ReadAny(const std::string& key, ReadStatus& status);
    static void LogLoadError(const std::string& key);
    // The stored length of an array, cut to its stored elements (and to kMaxArrayLength), so that a
    // damaged length never makes a read reserve or walk far past them; a cut is logged.
    // `stored` receives the length as stored.
    static int32_t ArrayLength(const std::string& key, int32_t* stored = nullptr);

    template <class T>
    static ReadStatus Read(const std::string& key, T& out, std::exception_ptr* conversionError = nullptr) {
        if constexpr (!std::is_same_v<T, std::any>) OrvaneSerializier::RegisterType<T>();
        ReadStatus status = ReadStatus::Ok;
        std::any value = ReadAny(key, status);
        if (status != ReadStatus::Ok) return status;
        if constexpr (std::is_same_v<T, std::any>) {
            out = std::move(value);
            return ReadStatus::Ok;
        } else {
            if (auto* p = std::any_cast<T>(&value)) {
                out = *p;
                return ReadStatus::Ok;
            }
            if constexpr (serialization::Convertible<T>) {
                if (auto plain = serialization::AsPlain(value)) {
                    try {
                        out = serialization::ConvertPlain<T>(*plain);
                        return ReadStatus::Ok;
                    } catch (const std::exception&) {
                        if (conversionError) *conversionError = std::current_exception();
                        return ReadStatus::Unconvertible;
                    }
                }
            }
            return ReadStatus::OtherType;
        }
    }
};
