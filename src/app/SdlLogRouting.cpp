// SdlLogRouting.cpp -- SDL's log output function and ALSA's error handler, both writing debug lines.
#include "app/SdlLogRouting.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fmt/format.h>

#include <cstdarg>
#include <cstdio>

#include "platform/engine/Log.h"

namespace {

// ALSA's handler type (alsa/error.h), declared here so that its headers are not needed to build.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
using AlsaSetHandler = int (*)(AlsaErrorHandler handler);

bool alsaRouted_ = false;

void SdlOutput(void*, int, SDL_LogPriority, const char* message) {
    Log::Debug(fmt::format("SDL: {}", message ? message : ""));
}

// printf-style, as ALSA calls it; `err` is already part of the message ALSA formats.
void AlsaOutput(const char* file, int line, const char* function, int, const char* format, ...) {
    char message[512] = {};
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(message, sizeof message, format, args);
        va_end(args);
    }
    Log::Debug(SdlLogRouting::AlsaLine(file, line, function, message));
}

// The library stays loaded for the whole run (the handle is never closed): SDL's audio later opens the same
// instance, and the handler installed in it must stay in place.
void RouteAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    auto setHandler = reinterpret_cast<AlsaSetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    alsaRouted_ = setHandler && setHandler(&AlsaOutput) == 0;
}

}  // namespace

std::string SdlLogRouting::AlsaLine(const char* file, int line, const char* function,
                                    const std::string& message) {
    return fmt::format("ALSA: {}:{} ({}) {}", file ? file : "?", line, function ? function : "?", message);
}

void SdlLogRouting::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    SDL_LogSetOutputFunction(&SdlOutput, nullptr);
    RouteAlsa();
}

bool SdlLogRouting::alsaRouted() {
    return alsaRouted_;
}
