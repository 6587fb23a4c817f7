// Application.h -- facts about the device and the run, and requests to the host: screen size, device
// model, region, keep-awake, opening a link, the developer switch. Links opened are recorded for tests
// and handed to the host's opener (the desktop app passes them to the system).
#pragma once

#include <functional>
#include <string>
#include <vector>

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
    // The UI's reference resolution: portrait 1080 x 1920.
    static constexpr int kReferenceWidth = 1080;
    static constexpr int kReferenceHeight = 1920;
};

class Application {
public:
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();
    static void ClearOpenedUrls();
    // The host's opener; none in headless runs.
    static void SetUrlOpener(std::function<void(const std::string&)> opener);

    static std::string deviceModel();
    static std::string regionName();
    static void SetKeepAwake(bool on);
    static bool keepAwake();

    // Developer keys and tools: on in developer builds, or when the developer setting is switched on.
    static bool developerMode();
    static void SetDeveloperSetting(bool on);
};
