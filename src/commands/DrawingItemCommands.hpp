#pragma once
// Undoable edits of the drawing items of one GraphicItems store (a schematic
// sheet, the board, or the drawing of a library editor): add, delete, move,
// scale and rotate. DrawingItemCopy keeps a whole copy of one item of any
// kind, for every command that must put an item back.
#include "documents/ICommand.hpp"
#include "design/GraphicItems.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <variant>
#include <vector>

// A copy of one drawing item, tagged with its kind (the index of the
// variant is the kind index of GraphicItems::Kind, 0 line .. 9 image).
struct DrawingItemCopy {
    using Item = std::variant<GraphicItems::Line, GraphicItems::Rectangle, GraphicItems::Circle, GraphicItems::Text,
                              GraphicItems::Arc, GraphicItems::Polygon, GraphicItems::Junction, GraphicItems::Harness,
                              GraphicItems::Dimension, GraphicItems::Image>;
    Item item;

    int32_t kind() const { return static_cast<int32_t>(item.index()); }
    int32_t id() const;
    void setId(int32_t id);

    // A copy of the item a look-up found; none when it found nothing.
    static std::optional<DrawingItemCopy> fromLookup(const GraphicItems::ItemRef& found);
    // A copy of the item with that id in `store`; none when absent.
    static std::optional<DrawingItemCopy> find(GraphicItems& store, int32_t id);

    // Puts a copy into the map of its kind under `id` (inserted, or every
    // field of the entry there overwritten). Other kinds are not touched; the
    // store's counter only moves when `id` is at or above it, so that a later
    // add can never land on the restored item.
    void storeInto(GraphicItems& store, int32_t id) const;
    // Adds a copy with the add operation of its kind and returns the id used
    // (an id of 0 or less gets the store's next id).
    int32_t addTo(GraphicItems& store) const;
};

// Adds one item; a redo adds it again under the id it received first.
class AddGraphicsCommand : public ICommand {
public:
    AddGraphicsCommand(GraphicItems& store, DrawingItemCopy item);
    void execute() override;
    void undo() override;

    int32_t addedId() const { return addedId_; }

private:
    GraphicItems& store_;
    DrawingItemCopy item_;
    int32_t addedId_ = -1;
};

// Deletes the items of a set of ids; undo brings them back under their ids.
class DeleteGraphicsCommand : public ICommand {
public:
    DeleteGraphicsCommand(GraphicItems& store, std::set<int32_t> ids);
    void execute() override;
    void undo() override;

    const std::vector<DrawingItemCopy>& removedItems() const { return removed_; }

private:
    GraphicItems& store_;
    std::set<int32_t> ids_;
    std::vector<DrawingItemCopy> removed_;  // in id order
};

// The geometry a move changes, per movable kind (dimensions do not move).
struct GraphicsGeometry {
    std::map<int32_t, std::array<PointF, 2>> lines;       // end points
    std::map<int32_t, std::array<PointF, 2>> rectangles;  // corners
    std::map<int32_t, PointF> circles;                    // centre
    std::map<int32_t, PointF> texts;                      // position
    std::map<int32_t, std::array<PointF, 3>> arcs;        // the arc's three points
    std::map<int32_t, std::vector<PointF>> polygons;
    std::map<int32_t, PointF> junctions;
    std::map<int32_t, std::vector<PointF>> harnesses;
    std::map<int32_t, PointF> images;

    bool empty() const;
    // The geometry of the items of `ids` as they are now (absent ids and
    // dimensions are left out).
    static GraphicsGeometry capture(GraphicItems& store, const std::set<int32_t>& ids);
};

class MoveGraphicsCommand : public ICommand {
public:
    MoveGraphicsCommand(GraphicItems& store, GraphicsGeometry before, GraphicsGeometry after);
    void execute() override;
    void undo() override;

private:
    void apply(const GraphicsGeometry& state);

    GraphicItems& store_;
    GraphicsGeometry before_;
    GraphicsGeometry after_;
};

// Whole items before and after a scaling; applying a state re-creates items
// that have gone.
class ScaleGraphicsCommand : public ICommand {
public:
    ScaleGraphicsCommand(GraphicItems& store, std::map<int32_t, DrawingItemCopy> before,
                         std::map<int32_t, DrawingItemCopy> after);
    void execute() override;
    void undo() override;

private:
    void apply(const std::map<int32_t, DrawingItemCopy>& state);

    GraphicItems& store_;
    std::map<int32_t, DrawingItemCopy> before_;
    std::map<int32_t, DrawingItemCopy> after_;
};

// Angles of texts and rotations of images before and after; other kinds are
// left alone.
class RotateGraphicsCommand : public ICommand {
public:
    RotateGraphicsCommand(GraphicItems& store, std::map<int32_t, float> before, std::map<int32_t, float> after);
    void execute() override;
    void undo() override;

private:
    void apply(const std::map<int32_t, float>& state);

    GraphicItems& store_;
    std::map<int32_t, float> before_;
    std::map<int32_t, float> after_;
};
