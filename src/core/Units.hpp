#pragma once
// Board lengths are kept in mils (thousandths of an inch); files of other
// programs and many dialogs speak millimetres.

inline constexpr float kMilPerMm = 39.37008f;

// The largest coordinate or size a board may hold, in mils (25.4 m, far
// beyond any board). Board files holding a larger one are refused, the view
// fits no further, and the pour fill refuses such geometry.
inline constexpr float kBoardLengthLimit = 1.0e6f;
