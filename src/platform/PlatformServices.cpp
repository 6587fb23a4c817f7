// PlatformServices.cpp -- construction of the run's services, the published instance and the remote file.
#include "platform/PlatformServices.h"

#include <cassert>
#include <cstdlib>

PlatformServices::PlatformServices(MainThreadQueue& queue, const AppSettings& settings, const std::string& eventsFile)
    : queue_(queue),
      settings_(settings),
      recorder_(eventsFile),
      analytics_(queue, recorder_, settings.PackageIdentifier()),
      ads_(queue, recorder_),
      purchases_(queue, recorder_),
      crashReports_(queue, recorder_),
      attribution_(queue, recorder_),
      haptics_(queue, recorder_),
      services_(queue, recorder_) {
    assert(current == nullptr && "only one PlatformServices may live at a time");
    current = this;
}

PlatformServices::~PlatformServices() {
    if (current == this) current = nullptr;
}

ColorPicker& PlatformServices::Picker(std::string_view name) {
    auto it = pickers_.find(name);
    if (it == pickers_.end())
        it = pickers_.emplace(std::string(name), std::make_unique<ColorPicker>(queue_, recorder_, std::string(name)))
                 .first;
    return *it->second;
}

bool PlatformServices::LoadRemoteSettings(std::string_view flagPath) {
    std::string path(flagPath);
    if (path.empty()) {
        const char* fromEnvironment = std::getenv(kRemoteFileVariable);
        if (fromEnvironment) path = fromEnvironment;
    }
    if (path.empty()) return false;
    return analytics_.LoadRemoteFile(path);
}
