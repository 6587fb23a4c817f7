// PlatformServices.cpp -- construction of the run's services, the published instance and the remote file.
#include "platform/PlatformServices.h"

#include <cassert>
#include <utility>

// Builds a run's services around one queue and one recorder, then publishes the instance. Members
// initialise in the order the class declares them: recorder_ must precede the services that take
// it, and analytics_ reads settings_ because the parameter has already been moved from.
PlatformServices::PlatformServices(MainThreadQueue& queue, AppSettings settings, const Options& options)
    : queue_(queue),
      settings_(std::move(settings)),
      recorder_(options.eventsFile),
      analytics_(queue, recorder_, settings_.PackageIdentifier()),
      ads_(queue, recorder_),
      purchases_(queue, recorder_),
      crashReports_(queue, recorder_),
      attribution_(queue, recorder_),
      haptics_(queue, recorder_),
      services_(queue, recorder_) {
    assert(current == nullptr && "only one PlatformServices may live at a time");
    current = this;
    if (!options.remoteFile.empty()) analytics_.LoadRemoteFile(options.remoteFile);
}

PlatformServices::~PlatformServices() {
    // Leaves the pointer alone when it names another instance.
    if (current == this) current = nullptr;
}

ColorPicker& PlatformServices::Picker(std::string_view name) {
    auto it = pickers_.find(name);
    // Pickers are never removed, so a returned reference lasts as long as this object.
    if (it == pickers_.end())
        it = pickers_
                 .emplace(std::string(name),
                          std::make_unique<ColorPicker>(queue_, recorder_, std::string(name)))
                 .first;
    return *it->second;
}
