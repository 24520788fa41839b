#include "app/StartupTables.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

const std::set<std::string> pseudoPartKinds{"NetLabel", "Power", "VCC", "GND", "NoConnect", "Probe", "HierarchicalSheet"};

const std::string routerEdgeNet = std::string("\x01") + "edge";
const std::string routerKeepoutNet = std::string("\x01") + "keepout";

const std::string pictureEndMarker = "[[/dv-image]]";
const std::string pictureIntroText = "Pictures from the tools you just called";

const nlohmann::json& stringListSchema() {
    static const nlohmann::json schema = {{"type", "array"}, {"items", {{"type", "string"}}}};
    return schema;
}

const std::vector<std::pair<int, std::string>> footprintEditorLayers{
    {0, "F.Cu"},    {31, "B.Cu"},    {35, "F.SilkS"}, {36, "B.SilkS"},   {39, "F.Fab"},
    {40, "B.Fab"},  {41, "F.CrtYd"}, {42, "B.CrtYd"}, {44, "Edge.Cuts"}, {43, "Dwgs.User"}};

const std::vector<std::string> highSpeedToolNames{
    "get_design_summary", "get_stackup",     "get_net_topology",     "get_constraints",   "run_hs_checks",
    "propose_patch",      "preview_patch",   "apply_approved_patch", "rollback_revision", "generate_report",
    "check_interfaces",   "get_power_rails", "get_layout_intents",   "check_layout_edit"};
const std::vector<std::string> analysisToolNames{"calculate_impedance", "estimate_delay_skew", "run_simulation",
                                                 "estimate_crosstalk",  "calculate_pdn",       "estimate_emission"};
const std::vector<std::string> powerToolNames{
    "power_list_rails",   "power_setup_rail",  "power_run_ir_drop",        "power_get_results", "power_suggest_fixes",
    "power_propose_fix",  "power_preview_fix", "power_apply_approved_fix", "power_report",      "power_show"};

std::string simulationStatusText = "Ready to simulate.";

const std::string base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

namespace {

const std::vector<int> kSurface{0, 37, 33};
const std::vector<int> kDrilled{0, 31, 37, 38};

CatalogPadRow pad(std::string name, int shape, bool plated, float x, float y, float rot, float w, float h, float dw,
                  float dh, float ratio, std::vector<int> layers) {
    CatalogPadRow r;
    r.name = std::move(name);
    r.shape = shape;
    r.plated = plated;
    r.x = x;
    r.y = y;
    r.rotation = rot;
    r.width = w;
    r.height = h;
    r.drillWidth = dw;
    r.drillHeight = dh;
    r.cornerRatio = ratio;
    r.layers = std::move(layers);
    return r;
}

std::vector<CatalogPadRow> buildEsp12e() {
    std::vector<CatalogPadRow> rows;
    for (int n = 1; n <= 8; ++n)
        rows.push_back(pad(std::to_string(n), 1, true, -7.6f, -3.5f + 2.0f * (n - 1), 0, 2.5f, 1.0f, 0, 0, 0.25f, kSurface));
    for (int n = 9; n <= 14; ++n)
        rows.push_back(pad(std::to_string(n), 1, true, -5.0f + 2.0f * (n - 9), 12.0f, 0, 1.0f, 1.8f, 0, 0, 0.25f, kSurface));
    for (int n = 15; n <= 22; ++n)
        rows.push_back(pad(std::to_string(n), 1, true, 7.6f, 10.5f - 2.0f * (n - 15), 0, 2.5f, 1.0f, 0, 0, 0.25f, kSurface));
    return rows;
}

std::vector<CatalogPadRow> buildEsp32Wroom() {
    static const float ys[14] = {-8.25f, -6.98f, -5.71f, -4.44f, -3.17f, -1.9f, -0.63f,
                                 0.64f,  1.91f,  3.18f,  4.45f,  5.72f,  6.99f, 8.26f};
    static const float xs[10] = {-5.71f, -4.44f, -3.17f, -1.9f, -0.63f, 0.64f, 1.91f, 3.18f, 4.45f, 5.72f};
    std::vector<CatalogPadRow> rows;
    for (int i = 0; i < 14; ++i)
        rows.push_back(pad(std::to_string(1 + i), 1, true, -8.75f, ys[i], 0, 1.5f, 0.9f, 0, 0, 0.25f, kSurface));
    for (int i = 0; i < 10; ++i)
        rows.push_back(pad(std::to_string(15 + i), 1, true, xs[i], 9.51f, -90, 1.5f, 0.9f, 0, 0, 0.25f, kSurface));
    for (int i = 0; i < 14; ++i)
        rows.push_back(pad(std::to_string(25 + i), 1, true, 8.75f, ys[13 - i], 0, 1.5f, 0.9f, 0, 0, 0.25f, kSurface));
    const float xa = -2.205f, xb = -1.4425f, xc = -0.68f, xd = 0.0825f, xe = 0.845f;
    const float ya = -2.435f, yb = -1.6725f, yc = -0.91f, yd = -0.1475f, ye = 0.615f;
    auto P = [&rows](float x, float y) { rows.push_back(pad("39", 1, true, x, y, 0, 1.05f, 1.05f, 0, 0, 0.25f, {0, 33})); };
    auto V = [&rows](float x, float y) { rows.push_back(pad("39", 0, true, x, y, 0, 0.6f, 0.6f, 0.2f, 0.2f, 0.25f, {0, 31, 37})); };
    auto M = [&rows](float x, float y) { rows.push_back(pad("39", 1, true, x, y, 0, 4.2f, 4.2f, 0, 0, 0.25f, {0, 37})); };
    P(xa, ya); V(xa, yb); P(xa, yc); V(xa, yd); P(xa, ye);
    V(xb, ya); V(xb, yc); V(xb, ye);
    P(xc, ya); V(xc, yb); P(xc, yc); M(xc, yc); V(xc, yd); P(xc, ye);
    V(xd, ya); V(xd, yc); V(xd, ye);
    P(xe, ya); V(xe, yb); P(xe, yc); V(xe, yd); P(xe, ye);
    return rows;
}

std::vector<CatalogPadRow> buildUsbC() {
    std::vector<CatalogPadRow> rows;
    rows.push_back(pad("", 0, false, -2.89f, -2.6f, 0, 0.65f, 0.65f, 0.65f, 0.65f, 0.25f, kDrilled));
    rows.push_back(pad("", 0, false, 2.89f, -2.6f, 0, 0.65f, 0.65f, 0.65f, 0.65f, 0.25f, kDrilled));
    const struct {
        const char* name;
        float x, w;
    } sig[16] = {{"A1", -3.25f, 0.6f}, {"A4", -2.45f, 0.6f}, {"A5", -1.25f, 0.3f}, {"A6", -0.25f, 0.3f},
                 {"A7", 0.25f, 0.3f},  {"A8", 1.25f, 0.3f},  {"A9", 2.45f, 0.6f},  {"A12", 3.25f, 0.6f},
                 {"B1", 3.25f, 0.6f},  {"B4", 2.45f, 0.6f},  {"B5", 1.75f, 0.3f},  {"B6", 0.75f, 0.3f},
                 {"B7", -0.75f, 0.3f}, {"B8", -1.75f, 0.3f}, {"B9", -2.45f, 0.6f}, {"B12", -3.25f, 0.6f}};
    for (const auto& s : sig) rows.push_back(pad(s.name, 4, true, s.x, -4.045f, 0, s.w, 1.45f, 0, 0, 0.25f, kSurface));
    rows.push_back(pad("SH", 2, true, -4.32f, -3.13f, 0, 1.0f, 2.1f, 0.6f, 1.7f, 0.25f, kDrilled));
    rows.push_back(pad("SH", 2, true, -4.32f, 1.05f, 0, 1.0f, 1.6f, 0.6f, 1.2f, 0.25f, kDrilled));
    rows.push_back(pad("SH", 2, true, 4.32f, -3.13f, 0, 1.0f, 2.1f, 0.6f, 1.7f, 0.25f, kDrilled));
    rows.push_back(pad("SH", 2, true, 4.32f, 1.05f, 0, 1.0f, 1.6f, 0.6f, 1.2f, 0.25f, kDrilled));
    return rows;
}

std::vector<CatalogPadRow> buildUsbMicroB() {
    std::vector<CatalogPadRow> rows;
    const float xs[5] = {-1.3f, -0.65f, 0.0f, 0.65f, 1.3f};
    for (int i = 0; i < 5; ++i)
        rows.push_back(pad(std::to_string(i + 1), 4, true, xs[i], -1.4625f, 0, 0.4f, 1.35f, 0, 0, 0.25f, kSurface));
    rows.push_back(pad("SH", 2, true, -3.5f, 1.2375f, -180, 1.2f, 1.9f, 0.6f, 1.3f, 0.25f, kDrilled));
    rows.push_back(pad("SH", 1, true, -2.9f, 1.2375f, 0, 1.2f, 1.9f, 0, 0, 0.25f, {0, 37}));
    rows.push_back(pad("SH", 0, true, -2.5f, -1.4625f, 0, 1.45f, 1.45f, 0.85f, 0.85f, 0.25f, kDrilled));
    rows.push_back(pad("SH", 4, true, -1.0f, 1.2375f, 0, 1.5f, 1.9f, 0, 0, 0.1667f, kSurface));
    rows.push_back(pad("SH", 4, true, 1.0f, 1.2375f, 0, 1.5f, 1.9f, 0, 0, 0.1667f, kSurface));
    rows.push_back(pad("SH", 0, true, 2.5f, -1.4625f, 0, 1.45f, 1.45f, 0.85f, 0.85f, 0.25f, kDrilled));
    rows.push_back(pad("SH", 1, true, 2.9f, 1.2375f, 0, 1.2f, 1.9f, 0, 0, 0.25f, {0, 37}));
    rows.push_back(pad("SH", 2, true, 3.5f, 1.2375f, 0, 1.2f, 1.9f, 0.6f, 1.3f, 0.25f, kDrilled));
    return rows;
}

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

const std::vector<CatalogPadRow> esp12eLandPattern = buildEsp12e();
const std::vector<CatalogPadRow> esp32WroomLandPattern = buildEsp32Wroom();
const std::vector<CatalogPadRow> usbCLandPattern = buildUsbC();
const std::vector<CatalogPadRow> usbMicroBLandPattern = buildUsbMicroB();

bool countsAsRealPart(const std::string& reference, const std::string& symbolName) {
    return !reference.empty() && reference[0] != '#' && pseudoPartKinds.count(symbolName) == 0;
}

bool isHighSpeedToolName(const std::string& name) {
    return contains(highSpeedToolNames, name) || contains(analysisToolNames, name);
}

bool isPowerToolName(const std::string& name) { return contains(powerToolNames, name); }
