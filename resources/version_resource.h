#pragma once
// The program's file version, set once by the build (project version).

#include <array>

// Major, minor, build and revision, each 0 to 65535, as the version block's fixed part holds them.
using FileVersion = std::array<unsigned, 4>;

FileVersion ResourceFileVersion();
