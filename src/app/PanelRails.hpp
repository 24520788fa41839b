#pragma once
// Rails along the left, right and bottom edges of the dock space, one button
// per hidden panel, so that a closed panel is never lost. This part decides
// which buttons go on which rail, which rails are drawn and how much room
// the dock space leaves them; the interface layer draws them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/DockTree.hpp"

namespace PanelRails {

struct Entry {
    std::string icon;        // one icon-font glyph, UTF-8
    bool* flag = nullptr;    // the panel is shown while true
    std::string name;        // short name ("Project")
    std::string window;      // the panel's full window name
    bool leftByDefault = false;
    int kind = 0;            // shown for: 0 always, 1 schematics, 2 boards
};

struct Placement {
    std::vector<Entry> left, right, bottom;
};

// The hidden panels by rail. A side entry goes to the side of the work area
// where its window's horizontal centre lies (windowCentreX, when the window
// exists), else to its default side; entries of another document kind are
// left out. Bottom entries whose panel is shown are left out.
Placement place(const std::vector<Entry>& side, const std::vector<Entry>& bottom, int activeKind,
                const std::function<std::optional<float>(const std::string& window)>& windowCentreX,
                float workCentreX);

struct Rails {
    bool left = false, right = false, bottom = false;
};

// A rail is drawn when it has entries now and was present in the previous
// frame (the dock space made room for it then). `present` becomes whether
// each list has entries now.
Rails drawnRails(const Placement& p, Rails& present);

// Rail width: the frame height plus 12, rounded.
float railWidth(float frameHeight);

// The dock space's rectangle inside the host with room left for the rails
// that are present.
Dock::Rect dockArea(const Dock::Rect& host, const Rails& present, float width);

} // namespace PanelRails
