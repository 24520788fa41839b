#pragma once
// One row of a design's bill of materials as the design agent plans it and
// the checks read it, with the physical description of its package. The
// JSON keys of each field are those of the design plan file; the readers and
// writers of that file live with the design flow.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct MmRange {
    double min = 0.0;
    double nominal = 0.0;
    double max = 0.0;
    // All three 0: the dimension is not given.
    bool given() const { return min != 0.0 || nominal != 0.0 || max != 0.0; }
};

struct PhysicalPackageSpec {
    bool valid = false;
    std::string identity;
    std::string part_number;
    bool specific_part = true;
    std::string package;
    std::string standard_key;
    bool polarized = false;
    std::string mount;
    std::string terminal_style;
    int32_t terminal_count = 0;
    int32_t rows = 0;
    double pitch_mm = 0.0;
    double row_spacing_mm = 0.0;
    MmRange body_length_mm;
    MmRange body_width_mm;
    MmRange body_height_mm;
    MmRange lead_span_mm;
    MmRange terminal_length_mm;
    MmRange terminal_width_mm;
    MmRange lead_diameter_mm;
    double exposed_pad_length_mm = 0.0;  // "exposed_pad_mm"[0]
    double exposed_pad_width_mm = 0.0;   // "exposed_pad_mm"[1]
    double pad_length_mm = 0.0;          // inside "recommended_land"
    double pad_width_mm = 0.0;
    double pad_center_span_mm = 0.0;
    double pad_center_span_y_mm = 0.0;
    std::string source_kind;  // inside "source": "kind", "reference", "url", "page"
    std::string source_reference;
    std::string source_url;
    int32_t source_page = 0;
    double confidence = 0.0;
    std::string notes;
};

struct ComponentItem {
    enum VerifiedBy : int32_t { NotVerified = 0, VerifiedAuto = 1, VerifiedCaptain = 2 };
    enum Origin : int32_t { OriginAi = 0, OriginUser = 1, OriginSupportRule = 2 };

    std::string id;
    std::string role;
    std::string type;
    std::string name;
    std::string lcsc;
    std::string value;
    std::string package;
    int32_t quantity = 1;
    std::string notes;
    bool found_in_pool = false;
    std::string pool_file;
    std::string pool_symbol_name;
    std::string footprint_pool_file;
    int32_t pin_count = 0;
    int32_t expected_pin_count = 0;
    std::string verification_signature;
    int32_t verified_by = NotVerified;
    bool parked_by_run = false;
    std::string parked_reason;
    bool excluded = false;  // not stored
    std::string assigned_folder;
    int32_t origin = OriginAi;
    std::string origin_note;
    std::array<char, 128> value_edit{};    // edit buffer mirroring value
    std::array<char, 128> package_edit{};  // edit buffer mirroring package
    std::array<char, 1024> notes_edit{};   // edit buffer mirroring notes
    std::string ai_gen_summary;
    std::string ai_gen_pcb_template;
    std::string ai_gen_sch_template;
    int32_t ai_gen_pin_count = 0;
    std::string ai_gen_instructions;
    std::vector<std::string> ai_gen_pin_labels;
    PhysicalPackageSpec physical_spec;
    std::string inferred_land;
    std::string inferred_land_note;

    // Copies value, package and notes into the edit buffers, cut to fit.
    void fillEditBuffers();
};

inline void ComponentItem::fillEditBuffers() {
    auto put = [](auto& buf, const std::string& s) {
        size_t n = std::min(s.size(), buf.size() - 1);
        std::copy_n(s.data(), n, buf.data());
        buf[n] = '\0';
    };
    put(value_edit, value);
    put(package_edit, package);
    put(notes_edit, notes);
}
