// RemoteLoader.cpp -- applying the bound remote texts once, at creation.
#include "economy/RemoteLoader.h"

void RemoteLoader::Awake() {
    for (const auto& load : loads_) load();
}
