// DrawListRecord.cpp -- the lists written out field by field (no padding bytes) and compared with the last.
#include "render/DrawListRecord.h"

#include <imgui.h>

#include <cstring>

namespace {

// Flattens ImGui draw lists into one byte string and reports whether it equals the string kept
// from the last call. Replace builds the new bytes in scratch_ through Append and AppendCommand,
// compares them with held_ and then keeps them; Clear makes the next comparison fail. Both buffers
// outlive a call, so their storage is reused.
template <typename T>
void Append(std::vector<unsigned char>& out, const T* data, size_t count) {
    const size_t at = out.size();
    out.resize(at + count * sizeof(T));
    if (count) std::memcpy(out.data() + at, data, count * sizeof(T));
}

// The fields of a command that decide what it draws; a callback counts by its address.
void AppendCommand(std::vector<unsigned char>& out, const ImDrawCmd& cmd) {
    const float clip[4] = {cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z, cmd.ClipRect.w};
    const unsigned int ranges[3] = {cmd.VtxOffset, cmd.IdxOffset, cmd.ElemCount};
    const ImTextureID texture = cmd.TextureId;
    const ImDrawCallback callback = cmd.UserCallback;
    Append(out, clip, 4);
    Append(out, ranges, 3);
    Append(out, &texture, 1);
    Append(out, &callback, 1);
}

}  // namespace

bool DrawListRecord::Replace(const ImDrawList* const* lists, int count) {
    scratch_.clear();
    for (int i = 0; i < count; ++i) {
        const ImDrawList& list = *lists[i];
        const int sizes[3] = {list.VtxBuffer.Size, list.IdxBuffer.Size, list.CmdBuffer.Size};
        // The sizes go first so that the bytes read only one way: one list's vertices cannot pass
        // for indices or for the next list.
        Append(scratch_, sizes, 3);
        Append(scratch_, list.VtxBuffer.Data, static_cast<size_t>(list.VtxBuffer.Size));
        Append(scratch_, list.IdxBuffer.Data, static_cast<size_t>(list.IdxBuffer.Size));
        for (const ImDrawCmd& cmd : list.CmdBuffer) AppendCommand(scratch_, cmd);
    }
    // With no lists both buffers are empty, so only taken_ tells a recorded empty frame from no
    // record.
    const bool same = taken_ && scratch_.size() == held_.size() &&
                      (held_.empty() || std::memcmp(scratch_.data(), held_.data(), held_.size()) == 0);
    if (!same) held_.swap(scratch_);
    taken_ = true;
    return same;
}

void DrawListRecord::Clear() {
    held_.clear();
    taken_ = false;
}
