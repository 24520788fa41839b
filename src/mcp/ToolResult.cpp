#include "mcp/ToolResult.hpp"

#include "AI/ReplyPictures.hpp"
#include "mcp/Host.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace DvMcp {

using nlohmann::json;

json ToolResult::toJson() const {
    json out = {{"content", contentBlocks(text)}, {"isError", isError}};
    if (extras.is_object()) out["structuredContent"] = extras;
    return out;
}

ToolResult textResult(std::string text) {
    ToolResult r;
    r.text = std::move(text);
    return r;
}

ToolResult errorResult(std::string text) {
    ToolResult r;
    r.text = std::move(text);
    r.isError = true;
    return r;
}

json contentBlocks(const std::string& text) {
    ReplyPictures split = extractReplyPictures(text);
    if (split.pictures.empty()) return json::array({{{"type", "text"}, {"text", text}}});
    static constexpr std::string_view kAttached = "[picture attached after this round's tool results: ";
    static constexpr std::string_view kBelow = "[the picture below: ";
    std::string shown = std::move(split.text);
    for (std::size_t at = shown.find(kAttached); at != std::string::npos; at = shown.find(kAttached, at)) {
        shown.replace(at, kAttached.size(), kBelow);
    }
    json blocks = json::array({{{"type", "text"}, {"text", shown}}});
    for (const ReplyPicture& picture : split.pictures) {
        blocks.push_back({{"type", "image"},
                          {"data", picture.data},
                          {"mimeType", picture.mimeType.empty() ? std::string("image/png") : picture.mimeType}});
    }
    return blocks;
}

bool looksLikeFailure(const std::string& text) {
    // Beside the refusals: a tool that could not run in this build or session
    // ("NOT RUN: ", the power analyses' "Not run: " and "Not solved: "), a
    // write that the document did not keep ("NOT KEPT"), and a name the
    // executor does not know. Each means nothing was done, so a client must
    // not read it as a result.
    static constexpr std::array<std::string_view, 13> kPrefixes = {
        "error:",          "Error:",   "Refused",   "REFUSED",    "No board is open",
        "No PCB is open",  "No project is open",    "the tool failed",
        "NOT RUN",         "Not run: ", "Not solved: ", "NOT KEPT", "unknown tool: "};
    for (std::string_view prefix : kPrefixes)
        if (std::string_view(text).substr(0, prefix.size()) == prefix) return true;
    return text.find("\" is not one of the design tools this project offers") != std::string::npos;
}

std::string trimLongReply(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    if (text.find("[[dv-image") != std::string::npos) return text;
    const std::size_t half = limit / 2;
    std::size_t headEnd = half;
    if (const std::size_t p = text.find('\n', half); p != std::string::npos) headEnd = p + 1;
    std::size_t tailStart = text.size() - half;
    if (const std::size_t q = text.find('\n', tailStart); q != std::string::npos) tailStart = q + 1;
    if (headEnd >= tailStart) return text;
    std::string out = text.substr(0, headEnd);
    out += "\n[... " + std::to_string(tailStart - headEnd) + " bytes of per-run detail left out of this reply ...]\n\n";
    out.append(text, tailStart, std::string::npos);
    return out;
}

bool waitForAgent(Host& host, std::int32_t budgetMs, const Progress& progress) {
    if (!progress) return host.waitUntilIdle(budgetMs);
    std::int32_t waited = 0;
    for (;;) {
        if (waited >= budgetMs) return false;
        const std::int32_t step = std::min<std::int32_t>(budgetMs - waited, 15000);
        if (host.waitUntilIdle(step)) return true;
        waited += step;
        progress("still working (" + std::to_string(waited / 1000) + " s)");
    }
}

json stringProperty(const std::string& description) {
    return {{"type", "string"}, {"description", description}};
}

std::vector<std::string> stringList(const json& arguments, const std::string& key) {
    std::vector<std::string> out;
    if (!arguments.is_object()) return out;
    auto it = arguments.find(key);
    if (it == arguments.end() || !it->is_array()) return out;
    for (const json& element : *it)
        if (element.is_string()) out.push_back(element.get<std::string>());
    return out;
}

std::map<std::string, json> indexByKey(const json& object, const std::string& arrayKey, const std::string& textKey) {
    std::map<std::string, json> index;
    if (!object.is_object()) return index;
    auto it = object.find(arrayKey);
    if (it == object.end() || !it->is_array()) return index;
    for (const json& element : *it) {
        if (!element.is_object()) continue;
        auto key = element.find(textKey);
        if (key == element.end() || !key->is_string()) continue;
        index[key->get<std::string>()] = element;
    }
    return index;
}

} // namespace DvMcp
