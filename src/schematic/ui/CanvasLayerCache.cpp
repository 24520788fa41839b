#include "schematic/ui/CanvasLayerCache.hpp"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include <imgui_internal.h>
#include <backends/imgui_impl_opengl3.h>

struct CanvasLayerCache::Gpu {
    GLuint framebuffer = 0;
    GLuint texture = 0;
    int width = 0, height = 0;

    ~Gpu() {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (texture) glDeleteTextures(1, &texture);
    }
    void forget() { framebuffer = texture = 0; }

    bool ensure(int w, int h) {
        if (texture && w == width && h == height) return true;
        if (!glGenFramebuffers || !glFramebufferTexture2D) return false;  // no framebuffer objects
        if (!framebuffer) glGenFramebuffers(1, &framebuffer);
        if (!texture) glGenTextures(1, &texture);
        GLint previousTexture = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
        GLint previousFramebuffer = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
        width = w;
        height = h;
        return complete;
    }
};

CanvasLayerCache::CanvasLayerCache() = default;
CanvasLayerCache::~CanvasLayerCache() = default;

bool CanvasLayerCache::draw(ImDrawList* target, const CanvasLayerKey& key, const CanvasView& view,
                            const std::function<void(ImDrawList*, ImVec2, ImVec2, const CanvasView&)>& drawLayer) {
    if (!target) return false;
    if (context_ != ImGui::GetCurrentContext()) {
        // Made for another window: its draw list data and its OpenGL names
        // belong to that window's contexts, which may be gone. The names are
        // forgotten, not deleted (they could name other objects here).
        if (gpu_) gpu_->forget();
        gpu_.reset();
        list_.reset();
        valid_ = false;
        failed_ = false;
        context_ = ImGui::GetCurrentContext();
    }
    if (failed_) return false;
    const ImVec2 canvasMin = key.canvasMin;
    const ImVec2 canvasMax(canvasMin.x + key.canvasSize.x, canvasMin.y + key.canvasSize.y);
    const ImVec2 shift(view.pan.x - pan_.x, view.pan.y - pan_.y);
    const bool covers = valid_ && std::isfinite(shift.x) && std::isfinite(shift.y) &&
                        areaMin_.x + shift.x <= canvasMin.x && areaMin_.y + shift.y <= canvasMin.y &&
                        areaMin_.x + areaSize_.x + shift.x >= canvasMax.x &&
                        areaMin_.y + areaSize_.y + shift.y >= canvasMax.y;
    if (!(covers && key == key_)) {
        // Draw anew over the canvas and half its size again on every side.
        GLint maxSize = 4096;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        const float marginX = std::clamp((static_cast<float>(maxSize) - key.canvasSize.x) / 2.f, 0.f, key.canvasSize.x / 2.f);
        const float marginY = std::clamp((static_cast<float>(maxSize) - key.canvasSize.y) / 2.f, 0.f, key.canvasSize.y / 2.f);
        const ImVec2 areaMin(std::floor(canvasMin.x - marginX), std::floor(canvasMin.y - marginY));
        const int width = static_cast<int>(std::ceil(key.canvasSize.x + 2.f * marginX)) + 1;
        const int height = static_cast<int>(std::ceil(key.canvasSize.y + 2.f * marginY)) + 1;
        if (!gpu_) gpu_ = std::make_unique<Gpu>();
        if (width <= 0 || height <= 0 || width > maxSize || height > maxSize || !gpu_->ensure(width, height)) {
            failed_ = true;
            gpu_.reset();
            return false;
        }
        const ImVec2 areaMax(areaMin.x + static_cast<float>(width), areaMin.y + static_cast<float>(height));

        if (!list_) list_ = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
        ImDrawList& list = *list_;
        list._ResetForNewFrame();
        list.Flags = target->Flags;
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        list.PushClipRect(areaMin, areaMax);
        // The same world mapping, with the region as the viewport.
        CanvasView areaView = view;
        areaView.pan = {view.pan.x + view.viewOrigin.x - areaMin.x, view.pan.y + view.viewOrigin.y - areaMin.y};
        areaView.viewOrigin = {areaMin.x, areaMin.y};
        areaView.viewSize = {static_cast<float>(width), static_cast<float>(height)};
        drawLayer(&list, areaMin, areaMax, areaView);
        list.PopClipRect();
        list.PopTextureID();

        ImDrawList* lists[] = {&list};
        ImDrawData data;
        data.Valid = true;
        data.CmdLists = lists;
        data.CmdListsCount = 1;
        data.TotalVtxCount = list.VtxBuffer.Size;
        data.TotalIdxCount = list.IdxBuffer.Size;
        data.DisplayPos = areaMin;
        data.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
        data.FramebufferScale = ImVec2(1.f, 1.f);

        GLint previousFramebuffer = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFramebuffer);
        GLfloat previousClear[4] = {0, 0, 0, 0};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, previousClear);
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, gpu_->framebuffer);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(&data);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
        glClearColor(previousClear[0], previousClear[1], previousClear[2], previousClear[3]);
        if (scissor) glEnable(GL_SCISSOR_TEST);

        key_ = key;
        pan_ = view.pan;
        areaMin_ = areaMin;
        areaSize_ = data.DisplaySize;
        valid_ = true;
        ++rebuilds_;
        layerVertices_ = list.VtxBuffer.Size;
    }
    const ImVec2 min(areaMin_.x + view.pan.x - pan_.x, areaMin_.y + view.pan.y - pan_.y);
    const ImVec2 max(min.x + areaSize_.x, min.y + areaSize_.y);
    // The framebuffer's rows start at the bottom.
    target->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(gpu_->texture)), min, max, ImVec2(0, 1),
                     ImVec2(1, 0));
    return true;
}

namespace {

struct OwnedCache {
    std::unique_ptr<CanvasLayerCache> cache;
};

std::unordered_map<const void*, OwnedCache>& caches() {
    static std::unordered_map<const void*, OwnedCache> all;
    return all;
}

} // namespace

CanvasLayerCache& canvasLayerCache(const void* owner) {
    auto& all = caches();
    const int frame = ImGui::GetFrameCount();
    for (auto it = all.begin(); it != all.end();) {
        if (it->first != owner && frame - it->second.cache->lastUsedFrame > 600)
            it = all.erase(it);
        else
            ++it;
    }
    OwnedCache& entry = all[owner];
    if (!entry.cache) entry.cache = std::make_unique<CanvasLayerCache>();
    entry.cache->lastUsedFrame = frame;
    return *entry.cache;
}

bool canvasLayerCacheEnabled() {
    const char* direct = std::getenv("DV_CANVAS_DIRECT");
    return !(direct && *direct && std::strcmp(direct, "0") != 0);
}
