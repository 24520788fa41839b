#include "app/MenuBarLayout.hpp"

float accountMenuX(float barWidth, float labelWidth, float cursorX) {
    const float x = barWidth - labelWidth - kWindowButtonsWidth - 30.0f;
    return cursorX < x ? x : cursorX;
}

CaptionLayout captionLayout(float barWidth, float menusEnd, float accountX, float productWidth, float versionWidth,
                            float documentWidth) {
    CaptionLayout c;
    const float left = menusEnd;
    const float right = accountX - 16.0f;
    const float total = productWidth + 10.0f + versionWidth;
    const float start = (barWidth - total) * 0.5f;
    if (start > left && start + total < right) {
        c.productShown = true;
        c.productX = start;
        c.versionX = start + productWidth + 10.0f;
    }
    const float limit = c.productShown ? c.productX - 16.0f : right;
    if (documentWidth > 0 && left + documentWidth < limit) {
        c.documentShown = true;
        c.documentX = left;
    }
    return c;
}
