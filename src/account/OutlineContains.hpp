#pragma once
// Inside test of a point against a closed outline (the last vertex joins the
// first), by the even-odd rule with a horizontal ray towards increasing x.
// A point on a left or bottom edge counts as inside, one on a right or top
// edge as outside. An outline of fewer than 3 vertices contains every point.
#include <utility>
#include <vector>

bool outlineContainsPoint(const std::vector<std::pair<double, double>>& outline, double x, double y);
