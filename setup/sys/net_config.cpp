// Network settings read from and set through netsh; domain join through wmic.
#include "setup/sys/net_config.h"

#include "setup/sys/sys_computer.h"
#include "setup/sys/sys_run.h"
#include "util/fopen_retry.h"

#include <windows.h>

#include <ctype.h>
#include <share.h>
#include <stdio.h>
#include <string.h>

#include <string>

namespace {

// Reads and changes IPv4 settings by running netsh and parsing the text it prints, and joins a
// domain by running wmic. A read has netsh write to a log file, then turns the file's lines into
// fields of a zeroed record. A change starts with a read, issues an address command only when
// something differs, and reads again until the wanted state shows. Callers' texts are checked
// first, because the command lines are built by plain concatenation. Every read uses the same log
// name, so reads in one folder must not overlap.
const char connection[] = "\"Local Area Connection\"";
const char netsh_log[] = "netsh_log.txt";

// Gives -1 when netsh.exe cannot be located, so callers test only for 0 as success.
int net_Netsh(const std::string& command, const char* log)
{
    std::string netsh = sys_SystemTool("netsh.exe");
    if (netsh.empty())
        return -1;
    return sys_RunProgram(netsh.c_str(), command.c_str(), log, NULL, 0, false);
}

enum Field { IP, MASK, PREFIX, GATEWAY, DNS, DHCP };

const struct {
    const char* key;
    Field field;
} keys[] = {
    {"IP Address", IP},
    {"SubnetMask", MASK},
    {"Subnet Prefix", PREFIX},
    {"Default Gateway", GATEWAY},
    {"Statically Configured DNS Servers", DNS},
    {"DHCP enabled", DHCP},
};

// Splits a line at its first colon into key and value and writes only the field whose key matches;
// other lines leave the record as it was.
void net_ParseLine(char* line, net_IpConfig* out)
{
    size_t len = strlen(line);
    // A piece without a newline is dropped: fgets cut an overlong line there, or the file ended
    // early.
    if (len <= 4 || line[len - 1] != '\n')
        return;
    while (*line == ' ' || *line == '\t')
        line++;
    char* colon = strchr(line, ':');
    if (!colon)
        return;
    size_t key_len = static_cast<size_t>(colon - line);
    // The comparison below covers only the length of the line's key, so a short key such as "IP"
    // would pass as the start of "IP Address".
    if (key_len <= 5)
        return;
    const char* value = colon + 1;
    for (const auto& k : keys) {
        if (_strnicmp(line, k.key, key_len) != 0)
            continue;
        char word[21];
        switch (k.field) {
        case IP:
            // Twenty characters plus the terminator exactly fill the 21-byte fields.
            sscanf(value, "%20s", out->ip_address);
            break;
        case MASK:
            sscanf(value, "%20s", out->subnet_mask);
            break;
        case PREFIX:
            sscanf(value, "%*s (mask %20[^)])", out->subnet_mask);
            break;
        case GATEWAY:
            sscanf(value, "%20s", out->default_gateway);
            break;
        case DNS:
            // "None" is stored as an empty text, so an empty dns_server means that no static
            // server is set.
            if (sscanf(value, "%20s", out->dns_server) == 1 && strlen(out->dns_server) <= 15 &&
                _stricmp(out->dns_server, "None") == 0)
                out->dns_server[0] = 0;
            break;
        case DHCP:
            if (sscanf(value, "%20s", word) == 1 && strlen(word) <= 3 && _stricmp(word, "yes") == 0)
                out->dhcp = 1;
            break;
        }
        return;
    }
}

// The settings wanted: a static address with mask and gateway (none when
// empty), or DHCP when ip is empty.
bool net_Matches(const net_IpConfig& cur, const char* ip, const char* mask, const char* gateway)
{
    // Under DHCP only the flag counts, as the address itself is not the caller's choice.
    if (!*ip)
        return cur.dhcp != 0;
    if (strcmp(cur.ip_address, ip) || strcmp(cur.subnet_mask, mask))
        return false;
    return *gateway ? strcmp(cur.default_gateway, gateway) == 0 : !cur.default_gateway[0];
}

const char* net_Text(const char* text) { return text ? text : ""; }

}  // namespace

bool net_IsIpv4(const char* text)
{
    if (!text)
        return false;
    for (int part = 0; part < 4; part++) {
        if (part && *text++ != '.')
            return false;
        int digits = 0, value = 0;
        // Reading stops at a fourth digit, which is enough to refuse the part and keeps value
        // small: "1234" fails on its digits, "256" on its value.
        while (isdigit(static_cast<unsigned char>(*text)) && digits < 4) {
            value = value * 10 + (*text++ - '0');
            digits++;
        }
        if (digits == 0 || digits > 3 || value > 255)
            return false;
    }
    return *text == 0;
}

bool net_IsDomainName(const char* text)
{
    if (!text || !*text)
        return false;
    // strchr would also find the terminator, but the loop ends before testing it.
    for (; *text; text++)
        if (!isalnum(static_cast<unsigned char>(*text)) && !strchr("-_.", *text))
            return false;
    return true;
}

bool net_ReadIpConfig(net_IpConfig* out)
{
    // The parser writes only what it finds, so settings netsh does not print must already read as
    // empty or 0.
    memset(out, 0, sizeof *out);
    if (net_Netsh(std::string("netsh interface ip show config name=") + connection, netsh_log))
        return false;
    FILE* f = fsopen_retry(netsh_log, "r", _SH_DENYNO);
    if (!f)
        return false;
    char line[257];
    while (fgets(line, sizeof line, f))
        net_ParseLine(line, out);
    fclose(f);
    return true;
}

bool net_SetIpConfig(const char* ip, const char* mask, const char* gateway, bool set_dns,
                     const char* dns)
{
    ip = net_Text(ip);
    mask = net_Text(mask);
    gateway = net_Text(gateway);
    dns = net_Text(dns);
    // Only addresses are spliced into the commands.
    if ((*ip && (!net_IsIpv4(ip) || !net_IsIpv4(mask))) || (*gateway && !net_IsIpv4(gateway)) ||
        (set_dns && *dns && !net_IsIpv4(dns)))
        return false;

    net_IpConfig cur;
    if (!net_ReadIpConfig(&cur))
        return false;
    if (!net_Matches(cur, ip, mask, gateway)) {
        std::string command = std::string("netsh interface ip set address name=") + connection;
        if (*ip) {
            command += std::string(" static ") + ip + " " + mask;
            command += *gateway ? std::string(" ") + gateway + " 0" : std::string(" none");
            if (net_Netsh(command, NULL) != 0)
                return false;
        } else {
            // The result is not tested here; the loop below decides whether DHCP came on.
            net_Netsh(command + " dhcp", NULL);
        }
        // Up to four reads with two seconds between them, so a change that never shows fails after
        // about six seconds of waiting.
        for (int read = 1;; read++) {
            if (!net_ReadIpConfig(&cur))
                return false;
            if (net_Matches(cur, ip, mask, gateway))
                break;
            if (read == 4)
                return false;
            Sleep(2000);
        }
    }
    if (set_dns) {
        std::string command = std::string("netsh interface ip set dns ") + connection;
        // cur holds the latest read. A differing address is set, an empty dns drops a static
        // server, and anything else needs no command.
        if (*dns && strcmp(dns, cur.dns_server) != 0)
            command += std::string(" static ") + dns + " primary";
        else if (!*dns && cur.dns_server[0])
            command += " dhcp";
        else
            return true;
        if (net_Netsh(command, NULL) != 0)
            return false;
    }
    return true;
}

bool net_JoinDomain(const char* domain)
{
    // The accepted characters include no quotes or blanks, so the name cannot end its quoted place
    // in the command.
    if (!net_IsDomainName(domain))
        return false;
    char name[256];
    if (!sys_GetComputerName(name, sizeof name))
        return false;
    std::string wmic = sys_SystemTool("wbem\\wmic.exe");
    if (wmic.empty())
        return false;
    std::string command = std::string("Wmic computersystem where name=\"") + name +
                          "\" call joindomainorworkgroup name='" + domain + "'";
    return sys_RunProgram(wmic.c_str(), command.c_str(), NULL, NULL, 0, false) == 0;
}
