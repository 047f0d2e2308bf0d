// Firewall rules through the system's netsh.
#include "setup/sys/fw_rule.h"

#include "setup/sys/sys_osver.h"
#include "setup/sys/sys_run.h"

#include <string>

// text between double quotes, unless it starts with one already.
static std::string fw_Quote(const char* text)
{
    if (text[0] == '"')
        return text;
    return std::string("\"") + text + "\"";
}

// Runs a netsh command line with the system's netsh.exe.
static int fw_Netsh(const std::string& command)
{
    std::string netsh = sys_SystemTool("netsh.exe");
    if (netsh.empty())
        return -1;
    return sys_RunProgram(netsh.c_str(), command.c_str(), NULL, NULL, 0, false);
}

bool fw_AllowProgram(const char* program, const char* rule_name)
{
    OSVERSIONINFOA info;
    if (!program || !rule_name || !sys_GetVersion(&info))
        return false;
    std::string app = fw_Quote(program), rule = fw_Quote(rule_name);
    if (info.dwMajorVersion >= 6) {
        fw_Netsh("netsh advfirewall firewall delete rule name=" + rule +
                 " dir=in protocol=TCP program=" + app);
        return fw_Netsh("netsh advfirewall firewall add rule name=" + rule +
                        " dir=in protocol=TCP action=allow program=" + app + " enable=yes") == 0;
    }
    if (info.dwMajorVersion == 5 && info.dwMinorVersion >= 1)
        return fw_Netsh("netsh firewall add allowedprogram " + app + " " + rule + " ENABLE") == 0;
    return false;
}
