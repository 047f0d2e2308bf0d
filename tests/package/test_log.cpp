// SessionLog: silent without a path; markers, byte-order mark, sep line and prefixes in the file.
#include <gtest/gtest.h>
#include <direct.h>
#include <cstdio>
#include <regex>
#include <string>
#include "package/session_log.h"

namespace {

// Drives SessionLog and its helper functions through real files in one directory and checks what
// ends up on disk or on standard output. Many tests take an unused path from Fresh, log inside an
// inner block so that the destructor writes the end line and closes the file, and then read the
// bytes back with ReadAll. Two ways of opening are covered: SetPath, which waits for the first
// line and gives CR LF, and Open with true as its last argument, which keeps bare LF.
const char kDir[] = "T:\\package_log";

// Binary mode keeps CR LF visible to the patterns. A file that can't be opened gives an empty
// string, just like an empty file, so the caller's comparison has to catch it.
std::string ReadAll(const std::string& path) {
    std::string s;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}

// The log appends to a file that exists, so one left by an earlier run would put old text before
// the expected start and suppress the byte-order mark. The results of _mkdir and remove are
// ignored: an existing directory or a missing file is the normal case.
std::string Fresh(const char* name) {
    _mkdir(kDir);
    std::string p = std::string(kDir) + "\\" + name;
    remove(p.c_str());
    return p;
}

bool Exists(const std::string& p) { return GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Checks the shape only: 19 characters with literal dots, so 99:99:99 would match too.
const char kStamp[] = "\\d{4}\\.\\d{2}\\.\\d{2} \\d{2}:\\d{2}:\\d{2}";

TEST(SessionLog, SilentWithoutPath) {
    SessionLog log;
    EXPECT_FALSE(log.IsActive());
    EXPECT_TRUE(log.Printf("nothing %d\n", 1));
    EXPECT_TRUE(log.WriteTimestamp());
    EXPECT_EQ(1u, log.Elapsed());
    EXPECT_EQ(1u, log.ElapsedTotal());
    EXPECT_TRUE(log.Flush());
    log.SetPath("", true, nullptr);   // an empty path leaves the log off
    EXPECT_FALSE(log.IsActive());
}

TEST(SessionLog, LazyOpenWritesStartLineAndText) {
    std::string p = Fresh("lazy.log");
    {
        SessionLog log;
        // True asks for a start line, and the null text selects the standard marker.
        log.SetPath(p.c_str(), true, nullptr);
        EXPECT_TRUE(log.IsActive());
        EXPECT_FALSE(Exists(p));   // opened by the first line only
        EXPECT_TRUE(log.Printf("%ld\t%d\t%u\n", 100L, 199, 100u));
        EXPECT_TRUE(Exists(p));
        EXPECT_TRUE(log.WriteTimestamp());
    }
    // Text mode: every line end is CR LF; no byte-order mark.
    std::string s = ReadAll(p);
    // The end marker begins with its own line end, which makes the blank line after the second
    // time stamp.
    std::regex re(std::string("^\r\n\r\n") + kStamp +
                  " - Start of session =======================================\r\n\r\n"
                  "100\t199\t100\r\n" + kStamp + "\r\n\r\n" + kStamp +
                  " - End of session =========================================\r\n\r\n\r\n$");
    EXPECT_TRUE(std::regex_match(s, re)) << s;
}

TEST(SessionLog, StartTextReplacesMarker) {
    std::string p = Fresh("text.log");
    {
        SessionLog log;
        // The text follows the time stamp as given, so it brings its own leading space and line
        // end, and no blank line comes after it.
        log.SetPath(p.c_str(), true, " custom start\n");
        log.Printf("x\n");
    }
    std::string s = ReadAll(p);
    std::regex re(std::string("^\r\n\r\n") + kStamp + " custom start\r\nx\r\n\r\n" + kStamp +
                  " - End of session =+\r\n\r\n\r\n$");
    EXPECT_TRUE(std::regex_match(s, re)) << s;
}

TEST(SessionLog, BinaryOpenOfNewFileWritesBomAndSepLineOnce) {
    std::string p = Fresh("binary.log");
    {
        SessionLog log;
        ASSERT_TRUE(log.Open(p.c_str(), true, nullptr, true));
        EXPECT_TRUE(log.Printf("first\n"));
    }
    std::string s1 = ReadAll(p);
    ASSERT_GE(s1.size(), 9u);
    // Nine bytes: three for the mark, four for "sep=" and two for a backslash and the letter t,
    // which is not a tab character.
    EXPECT_EQ(std::string("\xEF\xBB\xBF" "sep=\\t"), s1.substr(0, 9));
    std::regex re1(std::string("^\xEF\xBB\xBF" "sep=\\\\t\n\n\n") + kStamp +
                   " - Start of session =+\n\nfirst\n\n" + kStamp + " - End of session =+\n\n\n$");
    EXPECT_TRUE(std::regex_match(s1, re1)) << s1;
    {
        SessionLog log;   // the file exists now: neither mark nor sep line again
        ASSERT_TRUE(log.Open(p.c_str(), false, nullptr, true));
        EXPECT_TRUE(log.Printf("second\n"));
    }
    std::string s2 = ReadAll(p);
    // The old content must be an unchanged prefix. Stopping here on a mismatch also keeps the
    // substr below from throwing when s2 is shorter than s1.
    ASSERT_EQ(s1, s2.substr(0, s1.size()));
    std::regex re2(std::string("^second\n\n") + kStamp + " - End of session =+\n\n\n$");
    std::string added = s2.substr(s1.size());
    EXPECT_TRUE(std::regex_match(added, re2)) << added;
}

TEST(SessionLog, ReopenClosesThePreviousFileWithEndLine) {
    std::string a = Fresh("a.log"), b = Fresh("b.log");
    SessionLog log;
    ASSERT_TRUE(log.Open(a.c_str(), false, nullptr, true));
    log.Printf("in a\n");
    ASSERT_TRUE(log.Open(nullptr, false, nullptr, true));   // null path: closed, success
    // The log object is still alive, so the end line must come from the second Open and not from
    // the destructor.
    std::string s = ReadAll(a);
    EXPECT_NE(std::string::npos, s.find("in a\n\n")) << s;
    EXPECT_NE(std::string::npos, s.find(" - End of session")) << s;
    ASSERT_TRUE(log.Open(b.c_str(), false, nullptr, true));
    log.Printf("in b\n");
}

TEST(SessionLog, TimingAndThreadPrefixes) {
    std::string p = Fresh("timing.log");
    {
        SessionLog log;
        // The last argument selects the unit in the prefix: true gives ms, false gives us. The
        // prefixes are set before Open, yet the sep line and the end line must stay without them.
        log.SetTiming(true, 2.0e9, true);
        log.SetThreadIdPrefix(true);
        log.SetFlush(true);
        ASSERT_TRUE(log.Open(p.c_str(), false, nullptr, true));
        EXPECT_TRUE(log.Printf("ms line\n"));
        log.SetTiming(true, 2.0e9, false);
        EXPECT_TRUE(log.Printf("us line\n"));
        EXPECT_GE(log.Elapsed(), 1u);
        log.SetTiming(false, 0, false);
        EXPECT_EQ(1u, log.Elapsed());
        EXPECT_TRUE(log.Printf("plain\n"));
    }
    std::string s = ReadAll(p);
    std::string tid = "\\[" + std::to_string(GetCurrentThreadId()) + "\\]";
    // Each number may be padded with spaces on the left, as in "[      3      1ms] ". With timing
    // off only the thread id is left, directly followed by the text.
    std::regex re("^\xEF\xBB\xBF" "sep=\\\\t\n" + tid + "\\[ {0,6}\\d{1,7}  {0,5}\\d{1,6}ms\\] ms line\n" + tid +
                  "\\[ {0,9}\\d{1,10}  {0,8}\\d{1,9}us\\] us line\n" + tid + "plain\n\n" + kStamp +
                  " - End of session =+\n\n\n$");
    EXPECT_TRUE(std::regex_match(s, re)) << s;
}

TEST(SessionLog, CopyFileAppendsLinesEndingEachPiece) {
    std::string src = Fresh("src.txt"), p = Fresh("copy.log");
    FILE* f = fopen(src.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fputs("one\ntwo", f);   // the last line has no end
    fclose(f);
    {
        SessionLog log;
        EXPECT_TRUE(log.CopyFile(src.c_str()));   // inactive: nothing to do
        ASSERT_TRUE(log.Open(p.c_str(), false, nullptr, true));
        EXPECT_TRUE(log.CopyFile(src.c_str()));
        EXPECT_FALSE(log.CopyFile("T:\\package_log\\missing.txt"));
    }
    std::string s = ReadAll(p);
    // The first line feed after "two" is the one CopyFile adds, the second belongs to the end
    // marker. The failed copy must leave nothing between them.
    EXPECT_EQ(0u, s.find("\xEF\xBB\xBF" "sep=\\t\none\ntwo\n\n")) << s;
}

TEST(SessionLog, ConsoleCopyAndOpenFailure) {
    SessionLog log;
    log.SetConsoleCopy(true);
    EXPECT_TRUE(log.IsActive());
    testing::internal::CaptureStdout();
    // With the console copy on, the failure is reported on standard output. The start line asked
    // for by true must not appear there.
    EXPECT_FALSE(log.Open("T:\\package_log\\no such dir\\x.log", true, nullptr, true));
    EXPECT_TRUE(log.Printf("hello %d\n", 5));   // to standard output only
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ("Log file T:\\package_log\\no such dir\\x.log couldn't be opened\nhello 5\n", out);
}

TEST(SessionLog, CloseFileHelperAndTimeText) {
    char buf[32];
    log_FormatNow(buf, sizeof buf);
    EXPECT_TRUE(std::regex_match(std::string(buf), std::regex(kStamp))) << buf;
    std::string p = Fresh("close.log");
    FILE* f = fopen(p.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    // Writes a line feed, the time stamp and the text, then closes f, so the bytes can be read
    // back without an fclose here.
    EXPECT_TRUE(log_CloseFile(f, true, " bye\n"));
    std::string s = ReadAll(p);
    EXPECT_TRUE(std::regex_match(s, std::regex(std::string("^\n") + kStamp + " bye\n$"))) << s;
    EXPECT_FALSE(log_CloseFile(nullptr, true, nullptr));
}

}  // namespace
