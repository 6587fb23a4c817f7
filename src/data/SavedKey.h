// SavedKey.h -- one named value in the device store with its type and its usual read default.
// Each key is declared once in SavedKeys.h; read sites that use another default pass it to Get.
#pragma once

#include <string>
#include <type_traits>

#include "platform/engine/Prefs.h"

template <class T>
class SavedKey {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                  "the store holds int, float and text values");

public:
    SavedKey(std::string name, T fallback) : name_(std::move(name)), fallback_(std::move(fallback)) {}

    const std::string& name() const { return name_; }
    const T& fallback() const { return fallback_; }

    T Get() const { return Get(fallback_); }
    T Get(const T& defaultValue) const {
        if constexpr (std::is_same_v<T, int>)
            return Prefs::GetInt(name_, defaultValue);
        else if constexpr (std::is_same_v<T, float>)
            return Prefs::GetFloat(name_, defaultValue);
        else
            return Prefs::GetString(name_, defaultValue);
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

private:
    std::string name_;
    T fallback_;
};

using IntKey = SavedKey<int>;
using FloatKey = SavedKey<float>;
using TextKey = SavedKey<std::string>;
