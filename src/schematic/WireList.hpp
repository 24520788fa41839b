#pragma once
// The wires of one schematic: polylines with explicit pin attachments.
#include "design/SheetMath.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct PlacedComponent;
struct ComponentPin;
class SchematicSheet;
class CanvasView;
namespace KicadData {
struct SymbolData;
}

struct WireConnection {
    std::string comp_id;
    std::string pin_num;
    float off_x = 0.f;  // offset of the point from the pin, unrotated frame
    float off_y = 0.f;

    bool operator==(const WireConnection&) const = default;
};

struct Wire {
    int32_t id = -1;  // negative: not assigned yet
    std::vector<PointF> points;
    std::vector<std::string> tags;  // carried and copied, never stored
    std::map<int32_t, WireConnection> connections;  // point index -> pin
    std::string net;
    int32_t flags = 0;  // carried and copied, never stored
};

class WireList {
public:
    std::vector<Wire> wires;
    int32_t nextId = 1;

    int32_t add(const Wire& wire);
    Wire* find(int32_t id);
    const Wire* find(int32_t id) const;
    void remove(int32_t id);
    void makeIdsUnique();
    void followComponentPins(const PlacedComponent& component);
    int32_t beginWire(PointF p);
    int32_t beginWireAtPin(const PlacedComponent& component, const ComponentPin& pin);
    bool findPointNear(PointF p, float radius, int32_t& wireId, int32_t& pointIndex) const;
    int32_t findSegmentNear(PointF p, const CanvasView& view, float pickRadiusPixels, int32_t& segmentIndex) const;
    std::vector<Wire*> wiresAttachedTo(const std::string& componentId);
    void movePoint(int32_t wireId, int32_t pointIndex, PointF p);
    void renameComponent(const std::string& oldId, const std::string& newId);
    void connectByGeometry(const SchematicSheet& sheet);
    void clear() {
        wires.clear();
        nextId = 1;
    }

private:
    int32_t takeId();
};

// The offset a connection of point q to that pin stores.
PointF pinAttachmentOffset(const PlacedComponent& component, const ComponentPin& pin, PointF q);
// True when the pins use two or more positions and one of them holds pins
// of different names.
bool pinsShareAPosition(const std::vector<ComponentPin>& pins);
bool libPinsShareAPosition(const KicadData::SymbolData& symbol);
