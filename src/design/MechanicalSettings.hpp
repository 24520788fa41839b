#pragma once
// A project's mechanical model settings: the model files of the case, the
// kinds of body, how the case is cut around the board, how the board fits
// and where the origin sits. Lengths in millimetres.
#include <string>
#include <vector>

struct MechanicalModelFile {
    std::string path;      // relative to the project folder when inside it
    std::string upAxis;    // "Z", "Y", ...
    double unitScale = 0;  // model units to millimetres; 0: unknown
    std::string kind;      // "enclosure", "lid", ...
};

struct MechanicalCut {
    bool enabled = false;
    double seat = 0;
    double floor = 0;
    double lid = 0;
    double clearance = 0.2;
    double hole = 0;
};

struct MechanicalFit {
    double packing = 0;
    int sides = 0;
    int copperLayers = 0;
};

struct MechanicalOrigin {
    std::string what;
    double long_mm = 0;
    double short_mm = 0;
};

struct MechanicalSettings {
    std::vector<MechanicalModelFile> files;
    std::vector<std::string> bodyKinds;
    MechanicalCut cut;
    MechanicalFit fit;
    MechanicalOrigin origin;

    // True when anything differs from a new record's "nothing set": a file
    // or body kind listed, the cut enabled, packing above 0, sides or copper
    // layers of 1 or more, an origin text, or an origin length above 0.
    bool anySet() const;
};
