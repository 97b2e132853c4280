#include "resources/version_resource.h"

#include <string_view>

#ifndef K4M_FILE_VERSION
#error "K4M_FILE_VERSION must be set by the build"
#endif

namespace {

// "a.b.c.d" into its four parts; missing parts are 0. Returns false on anything else, so that a
// malformed version stops the build instead of showing a wrong one.
constexpr bool ParseVersion(std::string_view text, FileVersion& version)
{
    version = {0, 0, 0, 0};
    std::size_t part = 0;
    bool digitSeen = false;
    for (char c : text) {
        if (c == '.') {
            if (!digitSeen || ++part >= version.size())
                return false;
            digitSeen = false;
        } else if (c >= '0' && c <= '9') {
            version[part] = version[part] * 10 + unsigned(c - '0');
            if (version[part] > 0xFFFF)
                return false;
            digitSeen = true;
        } else {
            return false;
        }
    }
    return digitSeen;
}

constexpr FileVersion ParsedFileVersion()
{
    FileVersion version{};
    if (!ParseVersion(K4M_FILE_VERSION, version))
        return {0xFFFFFFFF, 0, 0, 0};
    return version;
}

constexpr FileVersion BuildFileVersion = ParsedFileVersion();
static_assert(BuildFileVersion[0] != 0xFFFFFFFF, "K4M_FILE_VERSION is not of the form a.b.c.d");

}  // namespace

FileVersion ResourceFileVersion()
{
    return BuildFileVersion;
}
