// SavedKey.h -- one named value in the device store with its type, its usual read default and the values it
// may hold. Each key is declared once in SavedKeys.h; read sites that use another default pass it to Get.
//
// A numeric key's range is inclusive, declared with the key: IntKey LEVEL{"LEVEL", 1, 1, 1000000}. A key
// declared without one takes every value of its type, and a float key refuses infinities. A saved value
// outside the range reads as the key's declared default, with one error line naming the key (once until the
// key is written); the row stays in the file until the game writes the key.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include <fmt/format.h>

#include "platform/engine/Prefs.h"

template <class T>
class SavedKey {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                  "the store holds int, float and text values");

public:
    SavedKey(std::string name, T fallback) : name_(std::move(name)), fallback_(std::move(fallback)) {}
    SavedKey(std::string name, T fallback, T min, T max) requires(!std::is_same_v<T, std::string>)
        : name_(std::move(name)), fallback_(fallback), min_(min), max_(max) {}

    const std::string& name() const { return name_; }
    const T& fallback() const { return fallback_; }

    T Get() const { return Get(fallback_); }
    T Get(const T& defaultValue) const {
        if constexpr (std::is_same_v<T, std::string>) {
            return Prefs::GetString(name_, defaultValue);
        } else {
            if (!Prefs::HasKey(name_)) return defaultValue;
            const T value = std::is_same_v<T, int> ? Prefs::GetInt(name_, defaultValue)
                                                   : Prefs::GetFloat(name_, defaultValue);
            // The read's own default comes back for a row of another type (the store has said so).
            if (Accepts(value) || value == defaultValue) return value;
            Prefs::ReportBadValue(name_, fmt::format("Saved key \"{}\" holds {}, outside {}..{}; read as {}",
                                                     name_, value, min_, max_, fallback_));
            return fallback_;
        }
    }
    void Set(const T& value) const {
        if constexpr (std::is_same_v<T, int>)
            Prefs::SetInt(name_, value);
        else if constexpr (std::is_same_v<T, float>)
            Prefs::SetFloat(name_, value);
        else
            Prefs::SetString(name_, value);
    }
    bool Has() const { return Prefs::HasKey(name_); }
    void Delete() const { Prefs::DeleteKey(name_); }

    // Whether `value` is one this key may hold (checks and tools walk the register with it).
    bool Accepts(const T& value) const {
        if constexpr (std::is_same_v<T, std::string>)
            return true;
        else
            return value >= min_ && value <= max_;  // false for NaN
    }

private:
    // The type's whole range; for floats the finite ones.
    static T Lowest() {
        if constexpr (std::is_same_v<T, std::string>)
            return {};
        else
            return std::numeric_limits<T>::lowest();
    }
    static T Highest() {
        if constexpr (std::is_same_v<T, std::string>)
            return {};
        else
            return std::numeric_limits<T>::max();
    }

    std::string name_;
    T fallback_;
    T min_ = Lowest();
    T max_ = Highest();
};

using IntKey = SavedKey<int>;
using FloatKey = SavedKey<float>;
using TextKey = SavedKey<std::string>;
