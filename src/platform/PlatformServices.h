// PlatformServices.h -- owns the call recorder and every local platform service for one run, and publishes
// itself in `current` while it lives, so that the game's managers reach the services as they reach each other.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/AppSettings.h"
#include "platform/CallRecorder.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/attribution.h"
#include "platform/color_picker.h"
#include "platform/crash_reports.h"
#include "platform/haptics.h"
#include "platform/purchases.h"
#include "platform/services.h"
#include "platform/engine/MainThreadQueue.h"

class PlatformServices {
public:
    // The environment variable that names a remote-settings file when no flag does.
    static constexpr const char* kRemoteFileVariable = "HOOKLE_REMOTE_SETTINGS";

    // The live instance: set by the constructor, cleared by the destructor. Only one lives at a time.
    static inline PlatformServices* current = nullptr;

    // Answers go to `queue`, which the frame drains; records also go to `eventsFile` when it is not empty.
    PlatformServices(MainThreadQueue& queue, const AppSettings& settings, const std::string& eventsFile = "");
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    const AppSettings& Settings() const { return settings_; }
    CallRecorder& Recorder() { return recorder_; }
    MainThreadQueue& Queue() { return queue_; }

    AnalyticsService& Analytics() { return analytics_; }
    AdsService& Ads() { return ads_; }
    PurchaseService& Purchases() { return purchases_; }
    CrashReportService& CrashReports() { return crashReports_; }
    AttributionService& Attribution() { return attribution_; }
    HapticsService& Haptics() { return haptics_; }
    ServicesPlatform& Services() { return services_; }
    // The colour picker named `name` ("picker", "picker2"), made on first use; the reference stays valid.
    ColorPicker& Picker(std::string_view name);

    // Loads the remote settings file named by `flagPath` or, when that is empty, by the environment variable
    // above. Returns whether a file was loaded; none named is not an error, a bad file logs one line.
    bool LoadRemoteSettings(std::string_view flagPath = {});

private:
    MainThreadQueue& queue_;
    AppSettings settings_;
    CallRecorder recorder_;
    AnalyticsService analytics_;
    AdsService ads_;
    PurchaseService purchases_;
    CrashReportService crashReports_;
    AttributionService attribution_;
    HapticsService haptics_;
    ServicesPlatform services_;
    std::map<std::string, std::unique_ptr<ColorPicker>, std::less<>> pickers_;
};
