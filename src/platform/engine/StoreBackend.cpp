// StoreBackend.cpp -- the helpers every store backend shares.
#include "platform/engine/StoreBackend.h"

#include <string>

#include "platform/engine/Clock.h"

std::string StoreBackend::AsideStamp() {
    // "2026-12-22T21:51:28Z" -> "20261222T215128Z"
    std::string stamp = Clock::FormatIso(Clock::UtcNow());
    std::erase_if(stamp, [](char c) { return c == '-' || c == ':'; });
    return stamp;
}
