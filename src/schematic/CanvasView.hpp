#pragma once
// Pan and zoom of one 2-D canvas: a world point p is drawn at
// viewOrigin + pan + zoom * p on the screen (no axis flip).
#include "design/SheetMath.hpp"

#include <cstdint>
#include <optional>

class SchematicSheet;
class WireList;
struct CanvasEditor;

// The grid snapping preferences and the state of the Alt key, which the
// window shell keeps up to date.
struct GridSnapSettings {
    bool enabled = true;
    float step = 10.f;
    bool altHeld = false;
};
GridSnapSettings& gridSnapSettings();

// The point snapped to the grid when snapping is on, Alt is not held and the
// step is above 0.001; otherwise unchanged.
PointF snapToGrid(PointF world);

// One frame of mouse input, as the user-interface library reports it.
struct CanvasMouseInput {
    PointF position;
    PointF delta;           // movement since the last frame
    float wheel = 0.f;      // vertical steps
    float wheelH = 0.f;     // horizontal steps
    bool ctrl = false;
    bool super = false;
    bool middleDragging = false;   // past the library's drag threshold
    bool rightDragging = false;    // dragged more than 2 pixels
};

struct BoxF {
    float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
};

// The zoom and pan of a view.
struct ViewFit {
    float zoom = 1.f;
    PointF pan{};
};

// The view that shows `box` grown on each side by marginFraction of its
// size, centred in a view of viewSize, the zoom within [0.0001, maxZoom].
// Nothing when a number of the box is not finite, the box or the view has no
// area, or the result would not be finite. Worked in double, so a box that
// spans the float range still gives a finite view.
std::optional<ViewFit> fitBoxInView(const BoxF& box, float marginFraction, PointF viewSize, float maxZoom);

class CanvasView {
public:
    PointF viewOrigin{};
    PointF viewSize{};
    PointF pan{};
    float zoom = 1.f;
    bool carriedFlag = false;
    uint64_t carriedValue = 0;
    PointF worldExtent{10000.f, 10000.f};
    float minZoom = 0.1f;
    float maxZoom = 50.f;
    // The last mouse position handed in (handleInput or setMousePosition).
    PointF mouse{};

    void setViewport(PointF origin, PointF size);
    PointF worldToScreen(PointF p) const;
    PointF screenToWorld(PointF s) const;
    PointF screenOrigin() const { return {viewOrigin.x + pan.x, viewOrigin.y + pan.y}; }
    void setMousePosition(PointF s) { mouse = s; }
    PointF mouseWorld() const { return screenToWorld(mouse); }
    PointF mouseWorldSnapped() const { return snapToGrid(mouseWorld()); }
    void panBy(PointF d);
    void centerOn(PointF p);
    void setZoom(float z);
    void zoomAt(float z, PointF screenPoint);
    void handleInput(bool hovered, const CanvasMouseInput& input);
    void zoomToFit(PointF min, PointF max);
    // Shows the box (fitBoxInView); a box that cannot be shown leaves the
    // view as it was, made finite.
    void fitRect(const BoxF& box, float marginFraction);
    // A zoom or pan that is not finite goes back to zoom 1 and no pan.
    void keepFinite();
    void fitSheet(const SchematicSheet& sheet, const WireList& wires);
    void zoomToSelection(const CanvasEditor& editor, const SchematicSheet& sheet, const WireList& wires);

private:
    void clampedZoom(float z, PointF anchor);
    void fitCentre(float newZoom, PointF centre);
};

BoxF selectionBounds(const CanvasEditor& editor, const SchematicSheet& sheet, const WireList& wires);
PointF selectionCenter(const CanvasEditor& editor, const SchematicSheet& sheet, const WireList& wires);
