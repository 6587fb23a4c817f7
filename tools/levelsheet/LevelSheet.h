// LevelSheet.h -- the level contact sheet: loads each level scene (and each challenge scene) the way the
// game does, draws its cluster with the game's ClusterRenderer from a three-quarter view that frames the
// cluster, into an offscreen framebuffer of a hidden window's GL context, and sets the thumbnails in a
// captioned grid (level number, pieces, mode colour, moves and clock) written as one PNG.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SheetCanvas.h"
#include "SheetLayout.h"
#include "SheetOptions.h"

class Engine;

class LevelSheet {
public:
    // One thumbnail: the scene it comes from and its caption.
    struct Entry {
        int number = 0;          // the level or challenge number
        bool challenge = false;  // a challenge scene, loaded by name
        int buildIndex = -1;     // a regular level's scene
        std::string scene;
        std::string title;               // "12", "C3"
        std::string detail;              // "23 pieces"
        std::string note;                // "hard, 32 moves, 130 s"
        std::vector<SheetColour> modes;  // the colour bar at the caption's left, top to bottom
    };

    explicit LevelSheet(const SheetOptions& options);
    ~LevelSheet();

    // Draws the sheet and writes it; the process exit code (1 when nothing could be drawn or written).
    int Run();

private:
    struct Gl;
    struct Section {
        std::string title;
        std::vector<Entry> entries;
    };
    std::vector<Section> Sections(Engine& engine) const;
    std::vector<Entry> RegularEntries(Engine& engine) const;
    std::vector<Entry> ChallengeEntries(Engine& engine) const;
    // Loads the entry's scene as the game would and fills its caption from the running scene.
    void LoadAndDescribe(Engine& engine, Entry& entry) const;
    // The cluster of the loaded scene, `thumb` pixels square, RGBA top row first.
    std::vector<uint8_t> DrawThumb(Gl& gl) const;
    void DrawCaption(SheetCanvas& canvas, const SheetRect& box, const Entry& entry) const;

    SheetOptions options_;
    SheetLayout layout_;
    SheetFont regular_, bold_;
    std::vector<int> modes_;  // level modes by level number - 1
};
