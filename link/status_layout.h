// The layout of the ":STAT?" reply: one character per status flag.  Most
// positions are on/off flags ('0' or '1'); a few hold a setting as a
// decimal digit.  The reply's shape, the monitor's decoding and the virtual
// meter all read it from here.
#pragma once

namespace status_layout {

inline constexpr int kFlagCount = 24;

// Positions that hold a setting's digit (clamp memory, thresholds, dBm
// impedance...) instead of an on/off flag.
constexpr bool IsDigitPosition(int position) {
  switch (position) {
    case 0:
    case 5:
    case 7:
    case 8:
    case 16:
    case 18:
    case 19:
    case 20:
    case 21:
      return true;
    default:
      return false;
  }
}

// Whether `c` can stand at `position`: a digit, or '0'/'1' for a flag.
constexpr bool FitsPosition(int position, char c) {
  return IsDigitPosition(position) ? c >= '0' && c <= '9' : c == '0' || c == '1';
}

}  // namespace status_layout
