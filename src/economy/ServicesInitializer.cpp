// ServicesInitializer.cpp -- one asynchronous start of the services platform.
#include "economy/ServicesInitializer.h"

#include <fmt/format.h>

#include "platform/PlatformServices.h"
#include "platform/engine/Log.h"

void ServicesInitializer::Awake() {
    Log::Info("Services initialisation started");
    PlatformServices* services = PlatformServices::current;
    if (!services) return;
    ServicesOptions options;
    options.environment = environment;
    // The failure line needs nothing of this component, so it is not bound to it: it is written even when
    // the answer comes after the scene has gone.
    services->Services().Initialise(options, nullptr, [](const std::exception& e) {
        Log::Error(fmt::format("Services initialisation failed: {}", e.what()));
    });
}
