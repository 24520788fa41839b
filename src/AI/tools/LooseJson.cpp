#include "AI/tools/LooseJson.hpp"

#include "platform/CNumbers.hpp"

#include <nlohmann/json.hpp>

namespace AIAgent {

namespace {

const nlohmann::json* member(const nlohmann::json& args, const std::string& name) {
    if (!args.is_object())
        return nullptr;
    auto it = args.find(name);
    return it == args.end() ? nullptr : &*it;
}

} // namespace

bool jsonBoolMember(const nlohmann::json& args, const std::string& name, bool fallback) {
    const nlohmann::json* m = member(args, name);
    return m && m->is_boolean() ? m->get<bool>() : fallback;
}

double jsonNumberMember(const nlohmann::json& args, const std::string& name, double fallback) {
    const nlohmann::json* m = member(args, name);
    return m && m->is_number() ? m->get<double>() : fallback;
}

std::string jsonTextMember(const nlohmann::json& args, const std::string& name) {
    const nlohmann::json* m = member(args, name);
    if (!m)
        return {};
    if (m->is_string())
        return m->get<std::string>();
    // Compact, UTF-8 kept; invalid bytes become U+FFFD instead of raising.
    return m->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string quantityWithBasisText(const std::string& label, const CalculatedQuantity& q, const std::string& unit) {
    std::string text = label + ": " + platform::formatFixed(q.value, 3) + " " + unit + "\nBASIS: " + q.basis;
    if (!q.inRange)
        text += "\nOUT OF RANGE: " + q.range + " — an extrapolation, say so if you use it";
    return text;
}

} // namespace AIAgent
