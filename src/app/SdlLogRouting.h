// SdlLogRouting.h -- what the libraries under the desktop window print goes into the game's log at debug
// level: SDL's own log output, and the ALSA library's error printer (which SDL's audio loads; a machine
// without a sound card otherwise gets its raw "ALSA lib ..." lines on stderr before the game's own line).
// ALSA is reached through the dynamic loader, so the program does not link against it and runs where it is
// missing.
#pragma once

#include <string>

class SdlLogRouting {
public:
    // Installs both routes once per process; later calls do nothing. Call it before SDL starts a subsystem.
    static void Install();
    // True once the ALSA library was found and its printer replaced.
    static bool alsaRouted();

    // The debug line of one ALSA error report: "ALSA: file:line (function) message".
    static std::string AlsaLine(const char* file, int line, const char* function, const std::string& message);
};
