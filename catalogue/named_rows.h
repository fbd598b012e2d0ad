// The function rows the program names, by their places in the family tables.
#pragma once

namespace rv732x {
// Rows 15-19 repeat a row of 0-14 with the ranges of one model.
enum Row : int { kDcvRv7324 = 15, kDcaRv7322 = 16, kAcaRv7322 = 17, kVdetRv7321 = 18, kDcvRv7322 = 19 };
}  // namespace rv732x

namespace rv736x {
enum Row : int {
  kAcv = 0,
  kDbm = 1,
  kDbv = 2,
  kClamp = 3,
  kDcv = 4,
  kAcdcv = 5,
  kSepv = 6,
  kCont = 7,
  kDiode = 8,
  kRes = 9,
  kTemp = 10,
  kCap = 11,
  kNs = 12,
  kDcua = 13,
  kAcua = 14,
  kDcma = 15,
  kAcma = 16,
  kCurrentLoop = 17,
  kDca = 18,
  kAca = 19,
};
}  // namespace rv736x
