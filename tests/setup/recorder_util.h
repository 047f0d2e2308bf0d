// Driving the tool recorder (tool_recorder.cpp) from a test: its log and
// script files in the output folder, and the log read back as runs.
#ifndef VARN_TESTS_SETUP_RECORDER_UTIL_H
#define VARN_TESTS_SETUP_RECORDER_UTIL_H

#include "sys_testutil.h"

#include <string>
#include <vector>

struct RecordedRun {
    std::string command, program, folder;
};

class Recorder {
public:
    Recorder()
        : log(test_OutFolder() + "\\recorder.log"), script(test_OutFolder() + "\\recorder.txt")
    {
        SetEnvironmentVariableA("VARN_RECORDER_LOG", log.c_str());
        SetEnvironmentVariableA("VARN_RECORDER_SCRIPT", script.c_str());
        Script({});
        Take();
    }

    // Lines "text<TAB>n<TAB>exit<TAB>output" (see tool_recorder.cpp).
    void Script(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& l : lines)
            text += l + "\n";
        HANDLE h = CreateFileA(script.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD done;
        WriteFile(h, text.data(), (DWORD)text.size(), &done, NULL);
        CloseHandle(h);
    }

    // The runs logged since the last call.
    std::vector<RecordedRun> Take()
    {
        std::vector<RecordedRun> runs;
        for (const std::string& line : test_ReadLines(log)) {
            if (line.compare(0, 8, "command ") == 0)
                runs.push_back({line.substr(8), "", ""});
            else if (!runs.empty() && line.compare(0, 8, "program ") == 0)
                runs.back().program = line.substr(8);
            else if (!runs.empty() && line.compare(0, 7, "folder ") == 0)
                runs.back().folder = line.substr(7);
        }
        DeleteFileA(log.c_str());
        return runs;
    }

    // The commands of Take().
    std::vector<std::string> Commands()
    {
        std::vector<std::string> commands;
        for (const RecordedRun& run : Take())
            commands.push_back(run.command);
        return commands;
    }

private:
    std::string log, script;
};

// Where a tool of the system folder finds itself (the 32-bit system
// folder's own path under 64-bit Windows).
inline std::string recorder_SystemTool(const char* name)
{
    char folder[MAX_PATH];
    UINT n = GetSystemWow64DirectoryA(folder, MAX_PATH);
    if (!n || n >= MAX_PATH)
        GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\" + name;
}

#endif
