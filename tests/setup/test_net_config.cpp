// Network settings, domain join and computer name against recorders in
// place of the system's netsh and wmic: parsed output, the commands run and
// their order, the confirm loop, and values refused before anything runs.
#include "setup/sys/net_config.h"
#include "setup/sys/sys_bind.h"
#include "setup/sys/sys_computer.h"

#include "recorder_util.h"

#include <gtest/gtest.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Lines;

const std::string show = "netsh interface ip show config name=\"Local Area Connection\"";
const std::string set_address = "netsh interface ip set address name=\"Local Area Connection\"";
const std::string set_dns = "netsh interface ip set dns \"Local Area Connection\"";

// netsh's report of a connection, as the recorder prints it.
std::string report(const char* dhcp, const char* ip, const char* mask, const char* gateway,
                   const char* dns)
{
    // Line ends are written as a backslash and an n, the form the recorder's script takes. An
    // empty argument leaves its line out of the report.
    std::string r = "\\nConfiguration for interface \"Local Area Connection\"\\n";
    r += std::string("    DHCP enabled:                         ") + dhcp + "\\n";
    if (*ip)
        r += std::string("    IP Address:                           ") + ip + "\\n";
    // The mask stands inside brackets after the prefix, so the reader has to pick it out of the
    // value. The prefix is fixed text and does not follow the mask given.
    if (*mask)
        r += std::string("    Subnet Prefix:                        10.0.0.0/8 (mask ") + mask +
             ")\\n";
    if (*gateway)
        r += std::string("    Default Gateway:                      ") + gateway + "\\n";
    // Present in every report, so each test that uses one also checks that this line is not taken
    // for the default gateway.
    r += "    Gateway Metric:                       0\\n";
    r += "    InterfaceMetric:                      10\\n";
    if (*dns)
        r += std::string("    Statically Configured DNS Servers:    ") + dns + "\\n";
    r += "    Register with which suffix:           Primary only\\n";
    return r;
}

// Builds one script line for the recorder: text to find in the command, which matching run it
// answers ("1" for the first, "*" for any), exit code and output. Where both forms are used for
// one command, the numbered ones are listed first.
std::string answer(const char* text, const char* nth, int code, const std::string& output)
{
    return std::string(text) + "\t" + nth + "\t" + std::to_string(code) + "\t" + output;
}

class Net : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetCurrentDirectoryA(MAX_PATH, old_cwd);
        // The netsh report is written to a file in the current folder, so the tests move to the
        // output folder and back.
        SetCurrentDirectoryA(test_OutFolder().c_str());
    }
    void TearDown() override { SetCurrentDirectoryA(old_cwd); }
    Recorder rec;
    char old_cwd[MAX_PATH];
};

TEST_F(Net, ReadsNetshReport)
{
    rec.Script({answer("show config", "*", 0,
                       report("Yes", "10.0.0.5", "255.0.0.0", "10.0.0.1", ""))});
    net_IpConfig c;
    ASSERT_TRUE(net_ReadIpConfig(&c));
    EXPECT_EQ(c.dhcp, 1);
    EXPECT_STREQ(c.ip_address, "10.0.0.5");
    EXPECT_STREQ(c.subnet_mask, "255.0.0.0");
    EXPECT_STREQ(c.default_gateway, "10.0.0.1");
    // The report has no DNS line at all, and the field is then an empty string.
    EXPECT_STREQ(c.dns_server, "");
    std::vector<RecordedRun> runs = rec.Take();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].command, show);
    EXPECT_EQ(strcasecmp(runs[0].program.c_str(), recorder_SystemTool("netsh.exe").c_str()), 0);
    // The report stays in the current folder.
    EXPECT_NE(test_ReadFile("netsh_log.txt").find("Local Area Connection"), std::string::npos);
}

// Report lines and what the record holds after them.
struct ParseCase {
    const char* name;
    // In the recorder's form, with line ends as a backslash and an n.
    std::string output;
    unsigned char dhcp;
    const char *ip, *mask, *gateway, *dns;
};

TEST_F(Net, ParserCases)
{
    // The rules the cases pin down: "None" as server counts as no server; "yes" matches in any
    // case but only as the whole word; a repeated key takes its last value; a line without a line
    // end is ignored; and a value is cut to 20 characters, here from 25.
    const ParseCase cases[] = {
        {"dhcp no, static dns", report("No", "10.0.0.5", "255.0.0.0", "", "10.0.0.53"), 0,
         "10.0.0.5", "255.0.0.0", "", "10.0.0.53"},
        {"dns none", report("yes", "1.2.3.4", "", "", "None"), 1, "1.2.3.4", "", "", ""},
        {"dhcp case", "    DHCP enabled:   YES\\n", 1, "", "", "", ""},
        {"dhcp longer word", "    DHCP enabled:   Yes-ish\\n", 0, "", "", "", ""},
        {"xp mask", "    SubnetMask:   255.255.0.0\\n", 0, "", "255.255.0.0", "", ""},
        {"later line wins",
         "    IP Address:   1.1.1.1\\n    IP Address:   2.2.2.2\\n", 0, "2.2.2.2", "", "", ""},
        {"last line without newline", "    IP Address:   3.3.3.3", 0, "", "", "", ""},
        {"short key", "IP:  4.4.4.4\\n", 0, "", "", "", ""},
        {"too short line", "a:b\\n", 0, "", "", "", ""},
        {"unknown key", "    Gateway Metric:   0\\n", 0, "", "", "", ""},
        {"long value cut", "    IP Address:   0123456789012345678901234\\n", 0,
         "01234567890123456789", "", "", ""},
    };
    for (const ParseCase& pc : cases) {
        rec.Script({answer("show config", "*", 0, pc.output)});
        // A new record for each case, so no value from the case before can make a check pass.
        net_IpConfig c;
        ASSERT_TRUE(net_ReadIpConfig(&c)) << pc.name;
        EXPECT_EQ(c.dhcp, pc.dhcp) << pc.name;
        EXPECT_STREQ(c.ip_address, pc.ip) << pc.name;
        EXPECT_STREQ(c.subnet_mask, pc.mask) << pc.name;
        EXPECT_STREQ(c.default_gateway, pc.gateway) << pc.name;
        EXPECT_STREQ(c.dns_server, pc.dns) << pc.name;
    }
    // The exit code alone makes this read fail, although there is output.
    rec.Script({answer("show config", "*", 1, "The interface is unknown.\\n")});
    net_IpConfig c;
    EXPECT_FALSE(net_ReadIpConfig(&c));
}

// One set-address decision: the report before (and after), the call, the
// commands expected.
TEST_F(Net, SetAddressDecisions)
{
    // The three states used below: a fixed address with gateway, an address given by DHCP, and a
    // fixed address without gateway.
    const std::string was = report("No", "10.0.0.5", "255.0.0.0", "10.0.0.1", "");
    const std::string dhcp = report("Yes", "10.0.0.99", "255.0.0.0", "10.0.0.1", "");
    const std::string nogw = report("No", "10.0.0.5", "255.0.0.0", "", "");
    // The report in before answers the first read and the one in after each later read. A case
    // that changes nothing stops after a single show; a change gives show, set and one show that
    // confirms it.
    struct Case {
        const char* name;
        std::string before, after;
        const char *ip, *mask, *gateway;
        bool result;
        Lines commands;
    } cases[] = {
        {"already in place", was, was, "10.0.0.5", "255.0.0.0", "10.0.0.1", true, {show}},
        {"new address", was, report("No", "10.0.0.7", "255.0.0.0", "10.0.0.1", ""), "10.0.0.7",
         "255.0.0.0", "10.0.0.1", true,
         {show, set_address + " static 10.0.0.7 255.0.0.0 10.0.0.1 0", show}},
        {"gateway dropped", was, nogw, "10.0.0.5", "255.0.0.0", "", true,
         {show, set_address + " static 10.0.0.5 255.0.0.0 none", show}},
        {"no gateway already", nogw, nogw, "10.0.0.5", "255.0.0.0", NULL, true, {show}},
        {"to dhcp", was, dhcp, "", "", "", true, {show, set_address + " dhcp", show}},
        {"dhcp already", dhcp, dhcp, NULL, NULL, NULL, true, {show}},
    };
    for (const Case& c : cases) {
        rec.Script({answer("show config", "1", 0, c.before),
                    answer("show config", "*", 0, c.after)});
        EXPECT_EQ(net_SetIpConfig(c.ip, c.mask, c.gateway, false, NULL), c.result) << c.name;
        EXPECT_EQ(rec.Commands(), c.commands) << c.name;
    }
    // When the set command itself fails, the call returns at once: the list ends with it and no
    // confirming read follows.
    rec.Script({answer("show config", "*", 0, was), answer("set address", "*", 1, "")});
    EXPECT_FALSE(net_SetIpConfig("10.0.0.8", "255.0.0.0", "10.0.0.1", false, NULL));
    EXPECT_EQ(rec.Commands(), (Lines{show, set_address + " static 10.0.0.8 255.0.0.0 10.0.0.1 0"}));
}

TEST_F(Net, ConfirmLoop)
{
    const std::string was = report("No", "10.0.0.5", "255.0.0.0", "10.0.0.1", "");
    const std::string now = report("No", "10.0.0.6", "255.0.0.0", "10.0.0.1", "");
    const std::string set = set_address + " static 10.0.0.6 255.0.0.0 10.0.0.1 0";
    // Shown by the third read after the command.
    rec.Script({answer("show config", "1", 0, was), answer("show config", "2", 0, was),
                answer("show config", "3", 0, was), answer("show config", "*", 0, now)});
    EXPECT_TRUE(net_SetIpConfig("10.0.0.6", "255.0.0.0", "10.0.0.1", false, NULL));
    EXPECT_EQ(rec.Commands(), (Lines{show, set, show, show, show}));
    // Never shown: four reads, then false.
    rec.Script({answer("show config", "*", 0, was)});
    EXPECT_FALSE(net_SetIpConfig("10.0.0.6", "255.0.0.0", "10.0.0.1", false, NULL));
    EXPECT_EQ(rec.Commands(), (Lines{show, set, show, show, show, show}));
    // A read failing during the confirmation.
    rec.Script({answer("show config", "1", 0, was), answer("show config", "*", 1, "")});
    // A read that fails ends the loop at once, where an old address is read again up to the limit
    // of four.
    EXPECT_FALSE(net_SetIpConfig("10.0.0.6", "255.0.0.0", "10.0.0.1", false, NULL));
    EXPECT_EQ(rec.Commands(), (Lines{show, set, show}));
}

TEST_F(Net, DnsServer)
{
    // Both reports already hold the address, mask and gateway passed below, so the commands that
    // follow the first show are for DNS alone.
    const std::string with = report("No", "10.0.0.5", "255.0.0.0", "10.0.0.1", "10.0.0.53");
    const std::string without = report("No", "10.0.0.5", "255.0.0.0", "10.0.0.1", "None");
    // The fourth argument of the call turns the DNS part on; an empty or NULL server then means
    // DHCP, which a report of "None" already satisfies. No second show follows a DNS command: its
    // exit code is the result.
    struct Case {
        const char* name;
        std::string current;
        const char* dns;
        int exit;
        bool result;
        Lines commands;
    } cases[] = {
        {"same server", with, "10.0.0.53", 0, true, {show}},
        {"new server", with, "10.0.0.54", 0, true,
         {show, set_dns + " static 10.0.0.54 primary"}},
        {"first server", without, "10.0.0.54", 0, true,
         {show, set_dns + " static 10.0.0.54 primary"}},
        {"to dhcp", with, "", 0, true, {show, set_dns + " dhcp"}},
        {"dhcp already", without, NULL, 0, true, {show}},
        {"command fails", with, "10.0.0.54", 1, false,
         {show, set_dns + " static 10.0.0.54 primary"}},
    };
    for (const Case& c : cases) {
        rec.Script({answer("show config", "*", 0, c.current),
                    answer("set dns", "*", c.exit, "")});
        EXPECT_EQ(net_SetIpConfig("10.0.0.5", "255.0.0.0", "10.0.0.1", true, c.dns), c.result)
            << c.name;
        EXPECT_EQ(rec.Commands(), c.commands) << c.name;
    }
}

TEST_F(Net, RefusedValuesRunNothing)
{
    // The report says DHCP with no address, so a fixed address let through by mistake would differ
    // from it and appear as a set command.
    rec.Script({answer("show config", "*", 0, report("Yes", "", "", "", ""))});
    // Text after the address, too few or too many parts, a part above 255, a stray quote, letters
    // and an empty part. The empty string marks the place where each call below uses another bad
    // value.
    const char* bad_addresses[] = {"10.0.0.5 & calc", "10.0.0", "256.0.0.1", "10.0.0.5.6",
                                   "1.2.3.4\"", "", "a.b.c.d", "1..2.3"};
    for (const char* bad : bad_addresses) {
        // An empty address would be a valid request for DHCP, so that round passes a good address
        // with a mask of three parts instead.
        EXPECT_FALSE(net_SetIpConfig(*bad ? bad : "10.0.0.5", *bad ? "255.0.0.0" : "255.0.0",
                                     NULL, false, NULL))
            << bad;
        // An empty gateway is allowed too, so "x" takes its place here, and "y" does the same for
        // the server below.
        EXPECT_FALSE(net_SetIpConfig("10.0.0.5", "255.0.0.0", bad[0] ? bad : "x", false, NULL))
            << bad;
        EXPECT_FALSE(net_SetIpConfig("10.0.0.5", "255.0.0.0", NULL, true, bad[0] ? bad : "y"))
            << bad;
    }
    // The domain goes into the command between single quotes, so a quote in the name would end it
    // early and let the rest be read as more of the command.
    EXPECT_FALSE(net_JoinDomain("corp' & calc"));
    EXPECT_FALSE(net_JoinDomain(""));
    EXPECT_FALSE(net_JoinDomain(NULL));
    // Not even the show command has run, so the values are checked before the current settings are
    // read.
    EXPECT_EQ(rec.Commands(), Lines{});
    EXPECT_TRUE(net_IsIpv4("0.0.0.0"));
    EXPECT_TRUE(net_IsIpv4("255.255.255.255"));
    // Digits, a hyphen, an underscore and dots are all accepted in a domain name.
    EXPECT_TRUE(net_IsDomainName("corp-1_a.example"));
}

TEST_F(Net, JoinDomainThroughWmic)
{
    char name[256];
    DWORD n = sizeof name;
    ASSERT_TRUE(GetComputerNameA(name, &n));
    // The computer is chosen by its present name in double quotes, while the domain stands in
    // single quotes.
    const std::string want = std::string("Wmic computersystem where name=\"") + name +
                             "\" call joindomainorworkgroup name='corp.example'";
    EXPECT_TRUE(net_JoinDomain("corp.example"));
    std::vector<RecordedRun> runs = rec.Take();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].command, want);
    // The tool lies in the wbem folder below the system folder and is started from there, though
    // the command line begins with plain Wmic.
    EXPECT_EQ(strcasecmp(runs[0].program.c_str(), recorder_SystemTool("wbem\\wmic.exe").c_str()),
              0)
        << runs[0].program;
    // An exit code other than 0 makes the join fail.
    rec.Script({answer("joindomain", "*", 3, "")});
    EXPECT_FALSE(net_JoinDomain("corp.example"));
}

int set_calls;
COMPUTER_NAME_FORMAT set_format;
std::string set_name;

// Takes the place of the system's function, so the test can set a name without renaming the
// machine.
BOOL WINAPI rec_set_name(COMPUTER_NAME_FORMAT format, LPCSTR name)
{
    set_calls++;
    set_format = format;
    set_name = name;
    return TRUE;
}

FARPROC name_hook(const char* name, FARPROC real)
{
    if (!strcmp(name, "SetComputerNameExA"))
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(rec_set_name));
    return real;
}

// Answers every name with NULL, like a system that lacks the function.
FARPROC missing_hook(const char*, FARPROC) { return NULL; }

TEST(ComputerName, SetOnlyWhenDifferent)
{
    char name[256];
    DWORD n = sizeof name;
    ASSERT_TRUE(GetComputerNameA(name, &n));
    char got[256];
    ASSERT_TRUE(sys_GetComputerName(got, sizeof got));
    EXPECT_STREQ(got, name);

    // The present name with the case of each letter turned round, so "Ws-1a" would become "wS-1A";
    // digits and hyphens stay as they are.
    std::string other_case(name);
    for (char& c : other_case)
        c = islower((unsigned char)c) ? toupper((unsigned char)c) : tolower((unsigned char)c);
    sys_SetBindHook(name_hook);
    EXPECT_TRUE(sys_SetComputerName(other_case.c_str()));
    // Names that differ only in case count as the same: the call succeeds without reaching the
    // system's function.
    EXPECT_EQ(set_calls, 0);
    EXPECT_TRUE(sys_SetComputerName("VARN-WS-01"));
    EXPECT_EQ(set_calls, 1);
    EXPECT_EQ(set_format, ComputerNamePhysicalDnsHostname);
    EXPECT_EQ(set_name, "VARN-WS-01");
    sys_SetBindHook(missing_hook);
    EXPECT_FALSE(sys_SetComputerName("VARN-WS-01"));
    sys_SetBindHook(NULL);
}

}  // namespace
