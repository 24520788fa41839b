#include "app/ui/InterfaceFonts.hpp"

#include <imgui_internal.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "account/UserConfig.hpp"
#include "uikit/ThemeRules.hpp"
#include "app/ui/GlyphFont.hpp"
#include "uikit/ui/ThemeWidgets.hpp"

namespace fs = std::filesystem;

namespace {

std::string g_fontRoot;
std::vector<InterfaceFont> g_table;
bool g_tableBuilt = false;
std::atomic<bool> g_rebuildRequested{false};
std::mutex g_scriptMutex;
std::vector<std::string> g_scripts;
std::string g_status;
ImFont* g_userFont = nullptr;
const unsigned char* g_paintedPixels = nullptr;  // atlas pixels the AI glyph was last drawn into

const ImWchar kIconRange[] = {0xE005, 0xF8FF, 0};

const ImWchar* scriptRanges(const std::string& script) {
    static ImVector<ImWchar> cjk, hangul, thai;
    static std::once_flag once;
    std::call_once(once, [] {
        ImFontAtlas scratch;  // the range tables are static data of the atlas type
        ImFontGlyphRangesBuilder b;
        b.AddRanges(scratch.GetGlyphRangesChineseSimplifiedCommon());
        b.AddRanges(scratch.GetGlyphRangesJapanese());
        b.BuildRanges(&cjk);
        ImFontGlyphRangesBuilder k;
        k.AddRanges(scratch.GetGlyphRangesKorean());
        k.BuildRanges(&hangul);
        ImFontGlyphRangesBuilder t;
        t.AddRanges(scratch.GetGlyphRangesThai());
        t.BuildRanges(&thai);
    });
    if (script == "cjk") return cjk.Data;
    if (script == "hangul") return hangul.Data;
    if (script == "thai") return thai.Data;
    return nullptr;
}

// Copies checked font bytes into memory the atlas owns.
bool addFontBytes(ImFontAtlas* atlas, const std::vector<unsigned char>& bytes, ImFontConfig cfg,
                  const ImWchar* ranges, const char* name) {
    void* data = ImGui::MemAlloc(bytes.size());
    if (!data) return false;
    std::memcpy(data, bytes.data(), bytes.size());
    cfg.FontData = data;
    cfg.FontDataSize = static_cast<int>(bytes.size());
    cfg.FontDataOwnedByAtlas = true;
    cfg.GlyphRanges = ranges;
    std::snprintf(cfg.Name, sizeof cfg.Name, "%s", name);
    if (!atlas->AddFont(&cfg)) {
        ImGui::MemFree(data);
        return false;
    }
    return true;
}

// Reads and checks a font file; empty bytes when it is not usable.
std::vector<unsigned char> usableFontBytes(const fs::path& path) {
    std::vector<unsigned char> bytes;
    if (!readFontFile(path, bytes)) return {};
    if (!checkFontData(bytes.data(), bytes.size(), 0).empty()) return {};
    return bytes;
}

float firstSourceSize(const ImFontAtlas* atlas, const ImFont* font) {
    for (const ImFontConfig& c : atlas->ConfigData)
        if (c.DstFont == font) return c.SizePixels;
    return 0.0f;
}

void removeFont(ImFontAtlas* atlas, ImFont* font) {
    if (!font) return;
    unregisterGlyphFont(atlas, font);
    for (int i = atlas->ConfigData.Size - 1; i >= 0; --i) {
        ImFontConfig& c = atlas->ConfigData[i];
        if (c.DstFont != font) continue;
        if (c.FontDataOwnedByAtlas && c.FontData) ImGui::MemFree(c.FontData);
        atlas->ConfigData.erase(&atlas->ConfigData[i]);
    }
    atlas->Fonts.find_erase(font);
    if (ImGui::GetIO().FontDefault == font) ImGui::GetIO().FontDefault = nullptr;
    IM_DELETE(font);
    atlas->TexReady = false;
    atlas->ClearTexData();
}

// Builds the atlas, draws the AI glyph into it and hands the new pixels to
// the renderer when it already had a texture.
bool buildAtlas(ImFontAtlas* atlas) {
    const bool hadTexture = atlas->TexID != nullptr;
    const bool ok = atlas->Build();
    if (ok) {
        paintGlyphFont(atlas);
        g_paintedPixels = atlas->TexPixelsAlpha8;
    }
    if (hadTexture && ImGui::GetIO().BackendRendererUserData) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    return ok;
}

std::string fileName(const std::string& path) { return fs::path(path).filename().string(); }

} // namespace

const ImWchar* interfaceGlyphRanges() {
    static const ImWchar ranges[] = {
        0x0020, 0x024F,  // Latin, Latin-1, Latin Extended-A and -B
        0x0370, 0x03FF,  // Greek (ohm, micro)
        0x0400, 0x04FF,  // Cyrillic
        0x2000, 0x206F,  // general punctuation
        0x2070, 0x20CF,  // super- and subscripts, currency
        0x2100, 0x214F,  // letter-like symbols
        0x2190, 0x21FF,  // arrows
        0x2200, 0x22FF,  // mathematical operators
        0x25A0, 0x25FF,  // geometric shapes
        0xFFFD, 0xFFFD,  // replacement character
        0};
    return ranges;
}

void mergeInterfaceIcons(ImFontAtlas* atlas, const std::string& assetFolder, float fontSize, float iconScale) {
    if (!atlas || atlas->Fonts.empty()) return;
    const float k = fontSize / 18.0f;
    const float s = clampIconScale(iconScale);
    const fs::path icons = iconFontPath(assetFolder);
    const std::vector<unsigned char> bytes = icons.empty() ? std::vector<unsigned char>{} : usableFontBytes(icons);
    ImFontConfig cfg;
    cfg.MergeMode = true;
    cfg.PixelSnapH = true;
    cfg.SizePixels = 16.0f * s * k;
    cfg.GlyphMinAdvanceX = 18.0f * s * k;
    cfg.GlyphOffset = ImVec2(0.0f, 3.0f * (s - 1.0f) * k);
    if (!bytes.empty()) {
        addFontBytes(atlas, bytes, cfg, kIconRange, "Icons");
        registerGlyphFont(atlas);
        return;
    }
    // Without the icon font the AI glyph still gets the icon's size.
    ImFontConfig& last = atlas->ConfigData.back();
    const ImFontConfig saved = last;
    last.SizePixels = cfg.SizePixels;
    last.GlyphMinAdvanceX = cfg.GlyphMinAdvanceX;
    last.GlyphOffset = cfg.GlyphOffset;
    last.PixelSnapH = true;
    registerGlyphFont(atlas);
    last = saved;
}

void initInterfaceFonts(const std::string& assetFolder) {
    g_fontRoot = assetFolder;
    g_table.clear();
    g_tableBuilt = false;
    selectUiFont();
    applyAppearance();
}

const std::vector<InterfaceFont>& interfaceFontTable() {
    if (!g_tableBuilt) {
        g_table = buildInterfaceFontTable(g_fontRoot);
        g_tableBuilt = true;
    }
    return g_table;
}

void selectUiFont() {
    g_rebuildRequested = false;
    g_status.clear();
    if (!ImGui::GetCurrentContext()) return;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (atlas->Fonts.empty()) return;
    const UserConfig& config = UserConfig::instance();
    const float s = clampIconScale(config.uiIconScale);
    const float size = clampFontSize(config.uiFontSize);
    const bool defaultFamily = config.uiFontFamily.empty() || config.uiFontFamily == "roboto";

    std::vector<std::string> scripts = requestedScripts();
    std::vector<std::pair<std::string, std::string>> fallbacks;  // script, file
    for (const std::string& script : scripts)
        if (std::string file = scriptFallbackFile(script); !file.empty()) fallbacks.emplace_back(script, file);

    ImFont* previous = g_userFont;
    ImFont* added = nullptr;
    const float startupSize = firstSourceSize(atlas, atlas->Fonts[0]);
    const bool startupServes = defaultFamily && std::fabs(s - 1.0f) < 0.01f && fallbacks.empty() &&
                               std::fabs(size - startupSize) < 0.01f;
    if (!startupServes) {
        std::string path;
        const std::string robotoPath = defaultRobotoPath(g_fontRoot).string();
        if (defaultFamily) {
            path = robotoPath;
        } else if (config.uiFontFamily == "custom") {
            path = config.uiFontPath;
        } else {
            for (const InterfaceFont& f : interfaceFontTable())
                if (f.id == config.uiFontFamily) path = f.path;
        }
        std::error_code ec;
        std::vector<unsigned char> bytes;
        if (!path.empty() && fs::is_regular_file(fs::u8path(path), ec)) {
            if (!readFontFile(fs::u8path(path), bytes) || !hasFontSignature(bytes.data(), bytes.size())) {
                g_status = "Not a TrueType/OpenType font: " + fileName(path);
                path.clear();
            }
        } else {
            g_status = config.uiFontFamily == "custom" ? "Font file not found: " + path
                                                       : "This font is not available on this computer.";
            path.clear();
        }
        if (path.empty()) {
            path = robotoPath;
            bytes.clear();
            readFontFile(path, bytes);
        }
        if (bytes.empty() || !checkFontData(bytes.data(), bytes.size(), 0).empty()) {
            if (g_status.empty()) g_status = "Could not read this font: " + fileName(path);
        } else {
            ImFontConfig cfg;
            cfg.SizePixels = size;
            if (addFontBytes(atlas, bytes, cfg, interfaceGlyphRanges(), "Interface font")) {
                added = atlas->Fonts.back();
                mergeInterfaceIcons(atlas, g_fontRoot, size, s);
                for (const auto& [script, file] : fallbacks) {
                    const std::vector<unsigned char> fb = usableFontBytes(file);
                    if (fb.empty()) continue;
                    ImFontConfig merge;
                    merge.MergeMode = true;
                    merge.PixelSnapH = true;
                    merge.OversampleH = 1;
                    merge.SizePixels = size;
                    addFontBytes(atlas, fb, merge, scriptRanges(script), "Script fallback");
                }
            } else if (g_status.empty()) {
                g_status = "Could not read this font: " + fileName(path);
            }
        }
    }

    if (previous && previous != added && previous != atlas->Fonts[0] &&
        (atlas->Fonts.Size < 2 || previous != atlas->Fonts[1]) && atlas->Fonts.contains(previous))
        removeFont(atlas, previous);
    g_userFont = added;

    if (!buildAtlas(atlas) && added) {
        // The rasteriser refused the new font after all: back to the start-up font.
        removeFont(atlas, added);
        g_userFont = nullptr;
        if (g_status.empty()) g_status = "Could not read this font.";
        buildAtlas(atlas);
    }
    ImGui::GetIO().FontDefault = g_userFont ? g_userFont : atlas->Fonts[0];
}

void rebuildFontsIfRequested() {
    if (!ImGui::GetCurrentContext()) return;
    if (g_rebuildRequested.load()) selectUiFont();
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (atlas->Fonts.empty()) return;
    if (!atlas->TexReady || atlas->TexPixelsAlpha8 == nullptr || atlas->TexPixelsAlpha8 != g_paintedPixels)
        buildAtlas(atlas);
}

void requestFontRebuild() { g_rebuildRequested = true; }

void requestScriptFont(const std::string& script) {
    {
        std::lock_guard<std::mutex> lock(g_scriptMutex);
        if (script.empty() || std::find(g_scripts.begin(), g_scripts.end(), script) != g_scripts.end()) return;
        g_scripts.push_back(script);
    }
    if (!scriptFallbackFile(script).empty()) g_rebuildRequested = true;
}

std::vector<std::string> requestedScripts() {
    std::lock_guard<std::mutex> lock(g_scriptMutex);
    return g_scripts;
}

std::string fontStatusMessage() { return g_status; }
ImFont* currentUserFont() { return g_userFont; }

ImU32 defaultAccentColor() { return IM_COL32(0x42, 0x96, 0xFA, 0xFF); }

void resetAppearance() {
    UserConfig& c = UserConfig::instance();
    c.uiFontFamily = "roboto";
    c.uiFontPath.clear();
    c.uiFontSize = 18.0f;
    c.uiIconScale = 1.0f;
    c.uiDensity = 1;
    c.uiCorners = 1;
    c.uiAccent = 0;
    c.velkanoStyle = "smooth";
}

void applyAppearance() {
    if (!ImGui::GetCurrentContext()) return;
    const UserConfig& config = UserConfig::instance();
    ImGuiStyle& style = ImGui::GetStyle();

    // 1. Font size: glyphs of another size need the atlas rebuilt.
    const float size = clampFontSize(config.uiFontSize);
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (!atlas->Fonts.empty()) {
        ImFont* current = g_userFont ? g_userFont : atlas->Fonts[0];
        if (std::fabs(firstSourceSize(atlas, current) - size) >= 0.01f) requestFontRebuild();
    }

    // 2. Density.
    const DensitySpacing d = densitySpacing(config.uiDensity);
    style.FramePadding = ImVec2(d.framePadding.x, d.framePadding.y);
    style.ItemSpacing = ImVec2(d.itemSpacing.x, d.itemSpacing.y);
    style.ItemInnerSpacing = ImVec2(d.itemInnerSpacing.x, d.itemInnerSpacing.y);
    style.CellPadding = ImVec2(d.cellPadding.x, d.cellPadding.y);

    // 3. Corners.
    const CornerRadii r = cornerRadii(config.uiCorners);
    style.FrameRounding = r.frame;
    style.GrabRounding = r.grab;
    style.TabRounding = r.tab;
    style.PopupRounding = r.popup;
    style.ChildRounding = r.child;
    style.ScrollbarRounding = r.scrollbar;
    style.WindowRounding = 0.0f;

    // 4. Accent.
    if (accentRecolours(config.uiAccent)) {
        for (int i = 0; i < ImGuiCol_COUNT; ++i) {
            const ImVec4& c = style.Colors[i];
            const RgbaF shifted = accentShift({c.x, c.y, c.z, c.w}, config.uiAccent);
            style.Colors[i] = ImVec4(shifted.r, shifted.g, shifted.b, shifted.a);
        }
        auto lerp = [](const ImVec4& a, const ImVec4& b, float t) {
            return ImVec4(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), a.w + t * (b.w - a.w));
        };
        ImVec4* c = style.Colors;
        c[ImGuiCol_TabHovered] = c[ImGuiCol_HeaderHovered];
        c[ImGuiCol_Tab] = lerp(c[ImGuiCol_Header], c[ImGuiCol_TitleBgActive], 0.80f);
        c[ImGuiCol_TabActive] = lerp(c[ImGuiCol_HeaderActive], c[ImGuiCol_TitleBgActive], 0.60f);
        c[ImGuiCol_TabUnfocused] = lerp(c[ImGuiCol_Tab], c[ImGuiCol_TitleBg], 0.80f);
        c[ImGuiCol_TabUnfocusedActive] = lerp(c[ImGuiCol_TabActive], c[ImGuiCol_TitleBg], 0.40f);
    }

    // 5. Accent-coloured marks stay readable on light backgrounds.
    if (isLightBackground()) {
        for (ImGuiCol slot : {ImGuiCol_CheckMark, ImGuiCol_SliderGrab, ImGuiCol_SliderGrabActive, ImGuiCol_DragDropTarget}) {
            ImVec4 c = style.Colors[slot];
            const float alpha = c.w;
            c.w = 1.0f;
            c = ensureTextContrast(c, 4.5f);
            c.w = alpha;
            style.Colors[slot] = c;
        }
    }
}

void pushCanvasFont() {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    ImGui::PushFont(atlas->Fonts.empty() ? ImGui::GetFont() : atlas->Fonts[0]);
}

void popCanvasFont() { ImGui::PopFont(); }

std::string findTimesNewRoman() { return findTimesNewRoman(fs::path(g_fontRoot)).string(); }
