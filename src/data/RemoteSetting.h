// RemoteSetting.h -- one named tuning value served by the publisher's remote configuration, with its kind and
// the default the game uses when the setting is absent or the services are not running.
// Each setting is declared once in RemoteSettings.h; a read site that names another default passes it to Get.
#pragma once

#include <string>
#include <type_traits>

#include "platform/PlatformServices.h"

template <class T>
class RemoteSetting {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                      std::is_same_v<T, std::string>,
                  "remote settings are bool, int, float or text");

public:
    RemoteSetting(std::string name, T fallback) : name_(std::move(name)), fallback_(std::move(fallback)) {}

    const std::string& name() const { return name_; }
    const T& fallback() const { return fallback_; }

    T Get() const { return Get(fallback_); }
    // The served value, or `defaultValue` when the setting is absent, of another kind, or the services are
    // absent (headless tools, unit tests of a single component).
    T Get(const T& defaultValue) const {
        PlatformServices* services = PlatformServices::current;
        if (!services) return defaultValue;
        AnalyticsService& analytics = services->Analytics();
        if constexpr (std::is_same_v<T, bool>)
            return analytics.GetBool(name_, defaultValue);
        else if constexpr (std::is_same_v<T, int>)
            return analytics.GetInt(name_, defaultValue);
        else if constexpr (std::is_same_v<T, float>)
            return analytics.GetFloat(name_, defaultValue);
        else
            return analytics.GetString(name_, defaultValue);
    }

private:
    std::string name_;
    T fallback_;
};

using RemoteBool = RemoteSetting<bool>;
using RemoteInt = RemoteSetting<int>;
using RemoteFloat = RemoteSetting<float>;
using RemoteText = RemoteSetting<std::string>;
