#pragma once
// Where the main menu bar puts its right-hand parts: the account menu before
// the three window buttons, and the caption (product name and version
// centred, the active document's name after the menus) in the space left
// between the menus and the account menu. Plain arithmetic on widths.

inline constexpr float kWindowButtonsWidth = 138.0f;  // three buttons of 46 pixels
inline constexpr float kWindowButtonWidth = 46.0f;

// The account menu's left edge (bar coordinates): bar width minus its label
// width minus the buttons and a 30-pixel gap, but never left of the cursor
// (the end of the menus drawn so far).
float accountMenuX(float barWidth, float labelWidth, float cursorX);

struct CaptionLayout {
    bool productShown = false;
    float productX = 0;   // bar coordinates of "DravolentEDA"
    float versionX = 0;   // of the version, 10 pixels after it
    bool documentShown = false;
    float documentX = 0;  // of the active document's name
};

// menusEnd: the bar coordinate after the menus plus 16 (L); accountX: the
// account menu's x (R is accountX - 16). The product name and version are
// centred on the bar and shown only when they fit strictly between L and R;
// the document name starts at L and is shown when it ends left of the
// product name minus 16 (or of R when the product is not shown).
CaptionLayout captionLayout(float barWidth, float menusEnd, float accountX, float productWidth, float versionWidth,
                            float documentWidth);
