#pragma once
// Reading a pin-header description out of a part name, as in "Conn_02x05",
// "JST-XH 4P" or "SWD header" with a pin count.
#include <string>

struct PinHeaderName {
    bool valid = false;
    int rows = 0;
    int pinsPerRow = 0;
    double pitchMm = 2.54;
    bool smd = false;
    bool female = false;
};

// Works on a lower-cased copy of `partName`. A "RxC" group (R 1..8, C 1..128,
// neither number joined to '.' or ',', C not followed by a length unit) gives
// R rows of C pins; otherwise a header word with `requestedPins` above 0 gives
// one row of that many pins, or two rows of half as many for JTAG, SWD, IDC
// and box headers with an even count.
PinHeaderName parsePinHeaderName(const std::string& partName, int requestedPins);
