#include "account/OutlineContains.hpp"

bool outlineContainsPoint(const std::vector<std::pair<double, double>>& outline, double x, double y) {
    const std::size_t n = outline.size();
    if (n < 3) return true;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const auto [xi, yi] = outline[i];
        const auto [xj, yj] = outline[j];
        if ((y < yi) != (y < yj) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}
