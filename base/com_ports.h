// Port numbers as the program counts them: COM1 is 1.
#pragma once

// Lowest and highest port number a device name can be built for.
inline constexpr int kFirstComPort = 1;
inline constexpr int kLastComPort = 256;
// The port number that means "no port known", also in the settings file.
inline constexpr int kNoComPort = 1000;
