// Makes the links of a case table with sys_CreateShortcut and reads each
// saved link back through IShellLinkA::Load, one result line per case
// into links.txt of the folder VARN_OUT_WIN.
#include "setup/sys/sys_link.h"

#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

// Empty cells are kept so that columns stay in place: "a<TAB><TAB>b" gives "a", "", "b". An empty
// line gives one empty cell.
static std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        // Without a further tab the count is npos, which takes the rest of the line.
        cells.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos)
            return cells;
        start = tab + 1;
    }
}

static void touch(const char* path)
{
    HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
}

// The link as IShellLinkA reads it: path, description, arguments, working
// folder, icon file, icon index, show command.
static std::string load(const std::string& link)
{
    WCHAR wide[MAX_PATH];
    // IPersistFile::Load takes a wide path, even for a link object used through its ANSI
    // interface.
    MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
    IShellLinkA* sl = NULL;
    IPersistFile* pf = NULL;
    // Remains the result when creating the object, getting IPersistFile or loading the file fails.
    std::string out = "load-failed";
    if (FAILED(CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&sl))))
        return out;
    if (SUCCEEDED(sl->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf))) &&
        SUCCEEDED(pf->Load(wide, STGM_READ))) {
        // All start empty, so a getter that writes nothing leaves an empty cell.
        char path[MAX_PATH] = "", desc[1024] = "", args[1024] = "", dir[MAX_PATH] = "",
             icon[MAX_PATH] = "";
        int index = 0, show = 0;
        // SLGP_RAWPATH gives the path as stored, with environment variables not expanded.
        sl->GetPath(path, MAX_PATH, NULL, SLGP_RAWPATH);
        sl->GetDescription(desc, sizeof desc);
        sl->GetArguments(args, sizeof args);
        sl->GetWorkingDirectory(dir, MAX_PATH);
        sl->GetIconLocation(icon, MAX_PATH, &index);
        sl->GetShowCmd(&show);
        char nums[40];
        snprintf(nums, sizeof nums, "\t%d\t%d", index, show);
        out = std::string(path) + "\t" + desc + "\t" + args + "\t" + dir + "\t" + icon + nums;
    }
    // Outside the block above, because pf is also held when Load itself failed.
    if (pf)
        pf->Release();
    sl->Release();
    return out;
}

int main(int argc, char** argv)
{
    const char* out = getenv("VARN_OUT_WIN");
    if (argc != 2 || !out) {
        fprintf(stderr, "usage: link_tool TABLE (results go to %%VARN_OUT_WIN%%\\links.txt)\n");
        return 2;
    }
    std::string results_path = std::string(out) + "\\links.txt";
    FILE* table = fopen(argv[1], "r");
    FILE* results = fopen(results_path.c_str(), "w");
    if (!table || !results) {
        fprintf(stderr, "link_tool: cannot open the table or the results\n");
        return 2;
    }
    CreateDirectoryA("C:\\tgt", NULL);
    CreateDirectoryA("C:\\links", NULL);
    CreateDirectoryA("C:\\My Data", NULL);
    touch("C:\\tgt\\app.exe");
    touch("C:\\tgt\\tool.exe");
    // load() creates a COM object, so this must come before the loop; each call releases its
    // interfaces before CoUninitialize is reached.
    CoInitialize(NULL);
    char line[2048];
    while (fgets(line, sizeof line, table)) {
        // Cuts at the first CR or LF, so both kinds of line ending work, as does a last line
        // without one.
        line[strcspn(line, "\r\n")] = 0;
        std::vector<std::string> c = split(line);
        // Other lines, such as blank ones, are skipped without a result. Cell 0 labels the result,
        // cells 1 to 8 are the shortcut's arguments, and cell 9 is only counted.
        if (c.size() != 10)
            continue;
        bool ok = sys_CreateShortcut(c[1], c[2], c[3], c[4], c[5], c[6], atoi(c[7].c_str()),
                                     atoi(c[8].c_str()));
        // A failed case ends after the 0; a successful one goes on with the cells of load(), or
        // "load-failed", for the link path in cell 2.
        fprintf(results, "%s\t%d", c[0].c_str(), ok ? 1 : 0);
        if (ok)
            fprintf(results, "\t%s", load(c[2]).c_str());
        fprintf(results, "\n");
    }
    CoUninitialize();
    fclose(table);
    fclose(results);
    return 0;
}
