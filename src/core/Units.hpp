#pragma once
// Board lengths are kept in mils (thousandths of an inch); files of other
// programs and many dialogs speak millimetres.

inline constexpr float kMilPerMm = 39.37008f;
