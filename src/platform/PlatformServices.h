// PlatformServices.h -- owns the call recorder and every local platform service for one run, and publishes
// itself in `current` while it lives, so that the game's managers reach the services as they reach each
// other. Game code tests `current` first: it is null in runs (and tests) that have no services.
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
#include "platform/engine/MainThreadQueue.h"
#include "platform/haptics.h"
#include "platform/purchases.h"
#include "platform/services.h"

struct PlatformServicesOptions {
    std::string eventsFile{};  // records also appended here as JSON lines; empty: memory only
    std::string remoteFile{};  // remote settings loaded at construction; empty: none
};

class PlatformServices {
public:
    using Options = PlatformServicesOptions;

    // The live instance: set by the constructor, cleared by the destructor. Only one lives at a time.
    static inline PlatformServices* current = nullptr;

    // Answers go to `queue` (the engine's main-thread queue, drained at the start of every frame). A remote
    // file that cannot be read logs one line and the remote settings stay empty, so every read gives its
    // default.
    PlatformServices(MainThreadQueue& queue, AppSettings settings, const Options& options = {});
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
