// RemoteSettings.cpp -- the list of remote setting names.
#include "data/RemoteSettings.h"

std::vector<std::string> RemoteSettings::Names() {
    std::vector<std::string> names;
    ForEach([&](const auto& setting) { names.push_back(setting.name()); });
    return names;
}
