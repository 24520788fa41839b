#include "app/PanelRails.hpp"

#include <algorithm>
#include <cmath>

namespace PanelRails {

Placement place(const std::vector<Entry>& side, const std::vector<Entry>& bottom, int activeKind,
                const std::function<std::optional<float>(const std::string& window)>& windowCentreX,
                float workCentreX) {
    Placement p;
    for (const Entry& e : side) {
        if (!e.flag || *e.flag) continue;
        if (e.kind != 0 && e.kind != activeKind) continue;
        bool left = e.leftByDefault;
        if (windowCentreX)
            if (const std::optional<float> cx = windowCentreX(e.window)) left = *cx < workCentreX;
        (left ? p.left : p.right).push_back(e);
    }
    for (const Entry& e : bottom)
        if (e.flag && !*e.flag) p.bottom.push_back(e);
    return p;
}

Rails drawnRails(const Placement& p, Rails& present) {
    Rails drawn;
    drawn.left = !p.left.empty() && present.left;
    drawn.right = !p.right.empty() && present.right;
    drawn.bottom = !p.bottom.empty() && present.bottom;
    present.left = !p.left.empty();
    present.right = !p.right.empty();
    present.bottom = !p.bottom.empty();
    return drawn;
}

float railWidth(float frameHeight) { return std::round(frameHeight + 12.0f); }

Dock::Rect dockArea(const Dock::Rect& host, const Rails& present, float width) {
    Dock::Rect r = host;
    if (present.left) {
        r.x += width;
        r.w -= width;
    }
    if (present.right) r.w -= width;
    if (present.bottom) r.h -= width;
    r.w = std::max(1.0f, r.w);
    r.h = std::max(1.0f, r.h);
    return r;
}

} // namespace PanelRails
