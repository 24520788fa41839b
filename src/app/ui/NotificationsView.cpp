#include "app/ui/NotificationsView.hpp"

#include <imgui.h>

#include "core/Notifications.hpp"

namespace {

ImU32 styled(const NotificationColour& c) { return ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, c.a)); }

ImVec2 toIm(Vec2f v) { return ImVec2(v.x, v.y); }

} // namespace

void drawNotifications(Notifications& queue, const NotificationArea& area) {
    drawNotificationsAt(queue, area, std::chrono::steady_clock::now());
}

void drawNotificationsAt(Notifications& queue, const NotificationArea& area,
                         std::chrono::steady_clock::time_point now) {
    const NotificationLayout layout =
        queue.layoutForDraw(now, Vec2f{area.x, area.y}, Vec2f{area.w, area.h}, [](const std::string& text) {
            const ImVec2 s = ImGui::CalcTextSize(text.c_str());
            return Vec2f{s.x, s.y};
        });
    if (!layout.visible) return;

    ImDrawList* dl = ImGui::GetForegroundDrawList();
    dl->AddRectFilled(toIm(layout.shadowMin), toIm(layout.shadowMax), styled(layout.shadowColour), layout.rounding);
    dl->AddRectFilled(toIm(layout.bodyMin), toIm(layout.bodyMax), styled(layout.bodyColour), layout.rounding);
    dl->AddRectFilled(toIm(layout.accentMin), toIm(layout.accentMax), styled(layout.accentColour), layout.rounding,
                      ImDrawFlags_RoundCornersLeft);
    for (const NotificationRow& row : layout.rows) {
        if (!row.icon.empty()) dl->AddText(toIm(row.iconPos), styled(row.iconColour), row.icon.c_str());
        dl->AddText(toIm(row.textPos), styled(row.textColour), row.message.c_str());
    }
}
