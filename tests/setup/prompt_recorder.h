// Test stand-in for the installer window: logs every prompt call as a JSON
// line and answers the questions from a script.
#pragma once
#include <cstdio>
#include <deque>
#include <string>
#include <vector>
#include "setup/setup_varn.h"

// A JSON string of 8-bit text: bytes 0x80-0xFF become \u0080-\u00FF, so that
// the reader gets the bytes back with latin-1.
inline std::string JsonText(const char* s)
{
    // The bare JSON literal, so the log tells a null pointer from an empty string.
    if (!s) return "null";
    std::string out = "\"";
    for (const unsigned char* p = (const unsigned char*)s; *p; p++) {
        if (*p == '"' || *p == '\\') {
            out += '\\';
            out += (char)*p;
        } else if (*p < 0x20 || *p >= 0x7F) {
            char esc[8];
            snprintf(esc, sizeof esc, "\\u%04x", *p);
            out += esc;
        } else {
            out += (char)*p;
        }
    }
    return out + "\"";
}

// The calls overridden here do not reach SetupVARN, except Progress and Status while
// driverCallbacks is set. Entries stand in calls in the order they were made, so a test can check
// the sequence as well as the content.
class RecordingSetup : public SetupVARN {
public:
    std::vector<std::string> calls;   // one JSON object per call
    std::deque<int> answers;          // for Choose; -1 (Escape) when none are left

    void Notify(const char* text, const char* title, int x, int y, int icon, bool asMessage) override
    {
        // Holds the closing brace of the object, so it must be appended last. Three ints of 11
        // characters and "false" make 68 characters, which fits.
        char pos[96];
        snprintf(pos, sizeof pos, ",\"x\":%d,\"y\":%d,\"icon\":%d,\"message\":%s}", x, y, icon,
                 asMessage ? "true" : "false");
        calls.push_back("{\"call\":\"Notify\",\"text\":" + JsonText(text) + ",\"title\":" + JsonText(title) + pos);
    }
    // Engine texts shown whole are logged as prompts too.
    void NotifyWhole(const char* text, const char* title, int x, int y, int icon, bool asMessage) override
    {
        // Logged under the name "Notify", so the log does not tell the two calls apart.
        Notify(text, title, x, y, icon, asMessage);
    }
    int Choose(const char* title, const char* const* choices) override
    {
        std::string c = "{\"call\":\"Choose\",\"title\":" + JsonText(title) + ",\"choices\":[";
        // The list ends at a null pointer, and a null list gives an empty array. Every entry but
        // the first gets a comma before it, as in ["Yes","No"].
        for (const char* const* p = choices; p && *p; p++) c += (p == choices ? "" : ",") + JsonText(*p);
        int answer = -1;
        // Each call uses up one answer, so the script must follow the order of the questions: with
        // {1, 0} three calls return 1, 0 and -1.
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        calls.push_back(c + "],\"answer\":" + std::to_string(answer) + "}");
        return answer;
    }
    void SetDefaultChoice(int n) override
    {
        calls.push_back("{\"call\":\"SetDefaultChoice\",\"n\":" + std::to_string(n) + "}");
    }
    void SetStatus(const char* text) override
    {
        calls.push_back("{\"call\":\"SetStatus\",\"text\":" + JsonText(text) + "}");
    }

    // The window calls of the driver: logged, answered from the fields below.
    bool openAnswer = true;
    // Returned by Need32BitColour, as openAnswer is by Open; the call is logged whichever value is
    // set.
    bool colourAnswer = true;
    bool Open(const char* className, const char* caption, int left, int top, int right, int bottom) override
    {
        char rect[96];
        snprintf(rect, sizeof rect, ",\"rect\":[%d,%d,%d,%d]}", left, top, right, bottom);
        calls.push_back("{\"call\":\"Open\",\"class\":" + JsonText(className) + ",\"caption\":" + JsonText(caption) +
                        rect);
        return openAnswer;
    }
    bool Need32BitColour() override
    {
        calls.push_back("{\"call\":\"Need32BitColour\"}");
        return colourAnswer;
    }
    void SetLanguage(int n) override { calls.push_back("{\"call\":\"SetLanguage\",\"n\":" + std::to_string(n) + "}"); }
    bool BuildMenu(int lines, int fieldChars, int fieldWidth) override
    {
        calls.push_back("{\"call\":\"BuildMenu\",\"args\":[" + std::to_string(lines) + "," + std::to_string(fieldChars) +
                        "," + std::to_string(fieldWidth) + "]}");
        // Success is fixed here, as in LoadLogo and OpenProgress; unlike Open, they have no field
        // to make them fail.
        return true;
    }
    bool LoadLogo(const char* file) override
    {
        calls.push_back("{\"call\":\"LoadLogo\",\"file\":" + JsonText(file) + "}");
        return true;
    }
    bool OpenProgress() override
    {
        calls.push_back("{\"call\":\"OpenProgress\"}");
        return true;
    }
    void SetProgress(int percent) override
    {
        calls.push_back("{\"call\":\"SetProgress\",\"percent\":" + std::to_string(percent) + "}");
    }
    void CloseProgress() override { calls.push_back("{\"call\":\"CloseProgress\"}"); }
    void Prompt2(const char* title, const char* text, const char* text2, int x, int y, int icon) override
    {
        char pos[64];
        snprintf(pos, sizeof pos, ",\"x\":%d,\"y\":%d,\"icon\":%d}", x, y, icon);
        calls.push_back("{\"call\":\"Prompt2\",\"title\":" + JsonText(title) + ",\"text\":" + JsonText(text) +
                        ",\"text2\":" + JsonText(text2) + pos);
    }
    // Leaves no entry in calls, and the answer is always 0.
    int CheckEscape() override { return 0; }

    // The engine's callbacks: quiet (no console output during installs)
    // unless the driver's own are asked for.
    bool driverCallbacks = false;
    bool Progress(int ifile, uint32_t size, uint32_t partDone, uint32_t partTotal, int totalFiles, uint32_t overallDone,
                  uint32_t overallTotal) override
    {
        // The quiet path returns true without a log entry and without running the base version.
        if (!driverCallbacks) return true;
        // The base version decides the result. Virtual calls it makes come back to the overrides
        // of this class and are recorded there.
        return SetupVARN::Progress(ifile, size, partDone, partTotal, totalFiles, overallDone, overallTotal);
    }
    void Status(const char* text) override
    {
        // Dropped without an entry in calls unless driverCallbacks is set, unlike SetStatus, which
        // is logged every time.
        if (driverCallbacks) SetupVARN::Status(text);
    }

    explicit RecordingSetup(const char* baseUrl = "") : SetupVARN(baseUrl) {}
};
