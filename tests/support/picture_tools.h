// Pictures made at test time by the standard command-line tools
// (ImageMagick, cwebp and img2webp, heif-enc, avifenc).
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Whether a program is on the path.
bool tool_present(const std::string& tool);
// The first of the tools that is not on the path, or "" when all are.
std::string missing_tool(const std::vector<std::string>& tools);
// Runs a shell command in a new temporary directory and gives the bytes of
// the file `out` it made there ("" when the command failed or made none).
std::string make_with_tools(const std::string& command, const std::string& out);

#define REQUIRE_TOOLS(...)                                                                         \
    do {                                                                                           \
        std::string missing = missing_tool({__VA_ARGS__});                                         \
        if (!missing.empty())                                                                      \
            GTEST_SKIP() << missing << " is not installed (scripts/deps test)";                    \
    } while (0)
