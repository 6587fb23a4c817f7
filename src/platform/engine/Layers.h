// Layers.h -- the table of named object layers (0 "Default", 5 "UI", the others free for content to name)
// and the bit-mask helpers that physics queries and the UI event system filter with.
#pragma once

#include <array>
#include <string>
#include <string_view>

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kUI = 5;

    // The layer number of `name`, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // The name of `layer`, or "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Names a free layer (content does this for its own layers, such as the pieces' layer). "Default" and
    // "UI" are fixed.
    static void SetLayerName(int layer, std::string name);

    // A mask with the bit of every named layer set: GetMask("UI"), GetMask("Default", "UI"). An unknown
    // name logs one warning and adds nothing.
    template <class... Names>
    static int GetMask(const Names&... names) {
        return (0 | ... | MaskOfName(std::string_view(names)));
    }
    // The single bit of `layer`; 0 for an out-of-range layer.
    static int MaskOf(int layer) { return layer >= 0 && layer < kCount ? int(1u << layer) : 0; }
    // True when `layer`'s bit is set in `mask`.
    static bool Contains(int mask, int layer) { return (mask & MaskOf(layer)) != 0; }

private:
    static int MaskOfName(std::string_view name);
    static std::array<std::string, kCount>& names();
};

// Game code spells the mask helpers the usual way: LayerMask::GetMask("UI"), LayerMask::NameToLayer("UI").
using LayerMask = Layers;
