#include "commands/canvas/Dimensions.hpp"

#include "commands/DrawingItemCommands.hpp"
#include "core/Units.hpp"
#include "documents/CommandHistory.hpp"
#include "platform/CNumbers.hpp"

#include <cmath>
#include <memory>

namespace {

constexpr float kSamePoint = 0.001f;  // squared world distance under which two points are one

float squaredDistance(PointF a, PointF b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

std::string millimetreLabel(float mils) { return platform::formatFixed(mils / kMilPerMm, 2) + " mm"; }

std::string dimensionLengthLabel(float mils, bool useMilUnit) {
    return useMilUnit ? platform::formatFixed(mils, 1) + " mil" : millimetreLabel(mils);
}

float dimensionOffsetAt(PointF first, PointF second, PointF p) {
    const float dx = second.x - first.x, dy = second.y - first.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0.f)) return 0.f;
    const float ex = dx / len, ey = dy / len;
    return ex * (p.y - first.y) - ey * (p.x - first.x);
}

void beginDimension(CanvasEditor& editor, PointF first) {
    editor.editMode = CanvasEditor::ModeMeasure;
    editor.dimensionStep = 1;
    editor.dimensionStart = first;
}

void placeDimension(CanvasEditor& editor, GraphicItems& items, CommandHistory& history, PointF point, bool clicked) {
    if (!clicked) return;
    switch (editor.dimensionStep) {
        case 0:
            editor.dimensionStart = point;
            editor.dimensionStep = 1;
            return;
        case 1:
            if (squaredDistance(point, editor.dimensionStart) > kSamePoint) {
                editor.dimensionEnd = point;
                editor.dimensionStep = 2;
            }
            return;
        default: {
            GraphicItems::Dimension d;
            d.layer = -2;
            d.x1 = editor.dimensionStart.x, d.y1 = editor.dimensionStart.y;
            d.x2 = editor.dimensionEnd.x, d.y2 = editor.dimensionEnd.y;
            d.offset = dimensionOffsetAt(editor.dimensionStart, editor.dimensionEnd, point);
            d.color = kDimensionItemColour;
            d.thickness = 1.f;
            d.name = "Dimension";
            history.execute(std::make_shared<AddGraphicsCommand>(items, DrawingItemCopy{d}));
            editor.dimensionStep = 0;
            editor.editMode = CanvasEditor::ModeIdle;
            return;
        }
    }
}
