#pragma once
// A Dear ImGui context without a window, one frame open and one window begun,
// for tests that look at what drawing code puts into a draw list. The atlas
// holds the built-in face and a 64-pixel copy of it set as the canvas face.
#include <gtest/gtest.h>

#include <imgui.h>

#include "schematic/ui/InterfaceContext.hpp"

#include "uikit/ui/CanvasTextFont.hpp"

#include <algorithm>
#include <cfloat>
#include <vector>
#include <memory>

namespace schematic_test {

class DrawListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = std::make_unique<InterfaceContext>(ImVec2(1000, 800));
        ImGuiIO& io = ImGui::GetIO();
        ImFontConfig large;
        large.SizePixels = kCanvasTextBakedSize;
        canvasFace_ = io.Fonts->AddFontDefault(&large);
        io.Fonts->Build();
        setCanvasTextFont(canvasFace_);
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1000, 800));
        ImGui::Begin("Test canvas", nullptr, ImGuiWindowFlags_NoDecoration);
        drawList_ = ImGui::GetWindowDrawList();
        // Plain geometry: one vertex per polygon point, four per line segment.
        drawList_->Flags = ImDrawListFlags_None;
    }
    void TearDown() override {
        ImGui::End();
        ImGui::EndFrame();
        setCanvasTextFont(nullptr);
        context_.reset();
    }

    int vertexCount() const { return drawList_->VtxBuffer.Size; }

    // The box of the vertices from index `first` on.
    struct Box {
        ImVec2 min{FLT_MAX, FLT_MAX};
        ImVec2 max{-FLT_MAX, -FLT_MAX};
        float width() const { return max.x - min.x; }
        float height() const { return max.y - min.y; }
    };
    Box boxFrom(int first) const {
        Box b;
        for (int i = first; i < drawList_->VtxBuffer.Size; ++i) {
            const ImVec2 p = drawList_->VtxBuffer[i].pos;
            b.min = ImVec2(std::min(b.min.x, p.x), std::min(b.min.y, p.y));
            b.max = ImVec2(std::max(b.max.x, p.x), std::max(b.max.y, p.y));
        }
        return b;
    }
    // The colours of the vertices from index `first` on, each once.
    std::vector<ImU32> coloursFrom(int first) const {
        std::vector<ImU32> out;
        for (int i = first; i < drawList_->VtxBuffer.Size; ++i) {
            const ImU32 c = drawList_->VtxBuffer[i].col;
            if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        }
        return out;
    }

    std::unique_ptr<InterfaceContext> context_;
    ImFont* canvasFace_ = nullptr;
    ImDrawList* drawList_ = nullptr;
};

} // namespace schematic_test
