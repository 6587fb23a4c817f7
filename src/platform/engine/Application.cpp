/*
 * Keeps the screen size, opened links, host opener and switches in one process-wide State that the
 * static methods of Screen and Application read and write. Device model and region are instead
 * read from the environment on each call. Nothing here takes a lock.
 */
#include "platform/engine/Application.h"

#include <cstdlib>

#include "platform/engine/Log.h"

namespace {
struct State {
    int width = Screen::kReferenceWidth;
    int height = Screen::kReferenceHeight;
    std::vector<std::string> urls;
    std::function<void(const std::string&)> opener;
    bool keepAwake = false;
    bool developerSetting = false;
};
State& state() {
    // Built on first use, so a call made during another file's static initialisation still finds
    // it ready.
    static State s;
    return s;
}
}  // namespace

int Screen::width() {
    return state().width;
}
int Screen::height() {
    return state().height;
}
void Screen::SetSize(int width, int height) {
    // One bad dimension rejects both, so Camera::aspect and Canvas::scaleFactor never divide by
    // zero or take the log of zero.
    if (width <= 0 || height <= 0) {
        Log::Error("Screen: ignoring a non-positive size");
        return;
    }
    state().width = width;
    state().height = height;
}

void Application::OpenURL(const std::string& url) {
    state().urls.push_back(url);
    Log::Info("Open link: " + url);
    // Calling an empty std::function would throw, hence the test.
    if (state().opener) state().opener(url);
}
const std::vector<std::string>& Application::openedUrls() {
    return state().urls;
}
void Application::ClearOpenedUrls() {
    state().urls.clear();
}
void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    state().opener = std::move(opener);
}

std::string Application::deviceModel() {
    const char* model = std::getenv("HOOKLE_DEVICE_MODEL");
    return model ? model : "Desktop";
}

std::string Application::regionName() {
    const char* region = std::getenv("HOOKLE_REGION");
    return region ? region : "US";
}

void Application::SetKeepAwake(bool on) {
    state().keepAwake = on;
}
bool Application::keepAwake() {
    return state().keepAwake;
}

bool Application::developerMode() {
#ifdef HOOKLE_DEVELOPER_BUILD
    return true;
#else
    return state().developerSetting;
#endif
}

void Application::SetDeveloperSetting(bool on) {
    state().developerSetting = on;
}
