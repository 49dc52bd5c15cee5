/*
 * Finds command-line programs through the shell and runs picture-making commands in a throwaway
 * directory. The result is read into memory before the directory goes, and it goes whether or not
 * the command worked.
 */
#include "support/picture_tools.h"
#include "support/machine.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

bool tool_present(const std::string& tool)
{
    std::string command = "command -v " + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string missing_tool(const std::vector<std::string>& tools)
{
    for (const std::string& tool : tools) {
        if (!tool_present(tool)) {
            return tool;
        }
    }
    return "";
}

std::string make_with_tools(const std::string& command, const std::string& out)
{
    std::filesystem::path dir = make_temp_drive("vimbral-tools");
    if (dir.empty()) {
        return "";
    }
    std::string line = "cd '" + dir.string() + "' && (" + command + ") >/dev/null 2>&1";
    std::string bytes;
    if (std::system(line.c_str()) == 0) {
        std::ifstream in(dir / out, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        bytes = s.str();
    }
    // The error_code form keeps a failed clean-up from throwing and losing the bytes.
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    return bytes;
}
