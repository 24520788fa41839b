#include "AI/ui/AiSettingsViews.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "account/SecretStore.hpp"
#include "account/UserConfig.hpp"
#include "uikit/ui/ThemeWidgets.hpp"

namespace {

// A masked text field over a std::string (the buffer is wiped after use).
bool secretField(const char* id, const char* hint, std::string& value, bool& reveal) {
    std::array<char, 512> buf{};
    std::snprintf(buf.data(), buf.size(), "%s", value.c_str());
    const float eye = ImGui::GetFrameHeight();
    ImGui::SetNextItemWidth(std::max(40.0f, ImGui::GetContentRegionAvail().x - eye - ImGui::GetStyle().ItemSpacing.x));
    const bool changed = ImGui::InputTextWithHint(id, hint, buf.data(), buf.size(),
                                                  reveal ? 0 : ImGuiInputTextFlags_Password);
    const bool done = ImGui::IsItemDeactivatedAfterEdit();
    if (changed) value = buf.data();
    std::memset(buf.data(), 0, buf.size());
    ImGui::SameLine();
    ImGui::PushID(id);
    if (subtleButton(reveal ? "\xEF\x81\xB0" : "\xEF\x81\xAE", ImVec2(eye, 0))) reveal = !reveal;  // U+F070 / U+F06E
    if (ImGui::IsItemHovered()) ImGui::SetTooltip(reveal ? "Hide" : "Show");
    ImGui::PopID();
    return done;
}

void storeProblemLine() {
    const SecretStore::Status status = SecretStore::status();
    const std::string& problem = !status.writeMessage.empty() ? status.writeMessage : status.loadMessage;
    if (problem.empty()) return;
    ImGui::TextColored(ensureTextContrast(ImVec4(1.0f, 0.6f, 0.3f, 1.0f), 4.5f), "%s", problem.c_str());
}

} // namespace

void drawAiProviderSettings(std::string& keyBuffer) {
    UserConfig& config = UserConfig::instance();
    static bool reveal = false;
    beginCard("##aiProvider", "Provider", "\xEE\x80\x80");  // U+E000
    if (beginFormTable("##aiProviderRows", 330)) {
        formRow("Model", "The model the assistant talks to.");
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(config.model.c_str());
        formRow("API key", "Your own provider key. Leave it empty to use Dravolent AI credit.");
        secretField("##aiKey", "sk-...", keyBuffer, reveal);
        formRow("Keep the key", nullptr);
        alignNextItemRight(buttonWidthFor("Save key"));
        if (primaryButton("Save key")) config.setAiKey(keyBuffer);
        endFormTable();
    }
    endCard();
    ImGui::TextDisabled("Keys are kept in the %s, never in the settings file.", SecretStore::backendName().c_str());
    storeProblemLine();
}

void drawPartSourcesSettings() {
    struct Field {
        const char* label;
        const char* hint;
        const char* entry;
        const char* id;
    };
    static const Field fields[] = {
        {"DigiKey client ID", "From your DigiKey API application.", PartSourceKeys::kDigiKeyClientId, "##dkId"},
        {"DigiKey client secret", nullptr, PartSourceKeys::kDigiKeyClientSecret, "##dkSecret"},
        {"Mouser API key", "The Search API key of your Mouser account.", PartSourceKeys::kMouserApiKey, "##mouser"},
    };
    // What is being typed; loaded from the store when the page first shows.
    static std::array<std::string, 3> values;
    static std::array<bool, 3> reveal{};
    static bool loaded = false;
    if (!loaded) {
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = SecretStore::get(fields[i].entry);
        loaded = true;
    }
    beginCard("##partSources", "Distributor keys", "\xEF\x95\x8E");  // U+F54E
    if (beginFormTable("##partSourceRows", 330)) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            formRow(fields[i].label, fields[i].hint);
            if (secretField(fields[i].id, "not set", values[i], reveal[i])) SecretStore::set(fields[i].entry, values[i]);
        }
        endFormTable();
    }
    endCard();
    ImGui::TextDisabled("Saved as you leave a field, in the %s.", SecretStore::backendName().c_str());
    storeProblemLine();
}
