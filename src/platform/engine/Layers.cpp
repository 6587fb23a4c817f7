// Layers.cpp -- the process-wide layer name table.
#include "platform/engine/Layers.h"

#include <cassert>

#include "platform/engine/Log.h"

std::array<std::string, Layers::kCount>& Layers::names() {
    // Built on the first call, so static initialisers elsewhere can already look names up.
    static std::array<std::string, kCount> table = [] {
        std::array<std::string, kCount> t;
        t[kDefault] = "Default";
        t[kUI] = "UI";
        return t;
    }();
    return table;
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& table = names();
    for (int i = 0; i < kCount; ++i)
        if (table[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return names()[layer];
}

void Layers::SetLayerName(int layer, std::string name) {
    assert(layer >= 0 && layer < kCount && "layer numbers run from 0 to 31");
    assert(layer != kDefault && layer != kUI && "the Default and UI layers keep their names");
    // Lookup returns the lowest match, so a duplicate name would hide the higher layer; giving a
    // layer its current name again passes.
    assert(!name.empty() && (NameToLayer(name) < 0 || NameToLayer(name) == layer) &&
           "layer names are unique");
    names()[layer] = std::move(name);
}

int Layers::MaskOfName(std::string_view name) {
    const int layer = NameToLayer(name);
    if (layer < 0) {
        Log::Warning("LayerMask: no layer is named '" + std::string(name) + "'");
        // Zero adds nothing to GetMask's OR: "UI" with an unknown name still gives 32.
        return 0;
    }
    return MaskOf(layer);
}
