// Prefs.h -- the device key-value store as components use it: typed reads with a default, writes,
// presence, deletion. Forwards to the running engine's DeviceStore; with no engine every read gives its
// default and writes are dropped with one error line.
#pragma once

#include <string>

class Prefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    // One error line about the saved value of `key`, once until the key is written (DeviceStore).
    static void ReportBadValue(const std::string& key, const std::string& line);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Asks that this frame's commit be made durable against power loss (purchase grants).
    static void RequestFullSync();
};
