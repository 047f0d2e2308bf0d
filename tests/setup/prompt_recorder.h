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

class RecordingSetup : public SetupVARN {
public:
    std::vector<std::string> calls;   // one JSON object per call
    std::deque<int> answers;          // for Choose; -1 (Escape) when none are left

    void Notify(const char* text, const char* title, int x, int y, int icon, bool asMessage) override
    {
        char pos[96];
        snprintf(pos, sizeof pos, ",\"x\":%d,\"y\":%d,\"icon\":%d,\"message\":%s}", x, y, icon,
                 asMessage ? "true" : "false");
        calls.push_back("{\"call\":\"Notify\",\"text\":" + JsonText(text) + ",\"title\":" + JsonText(title) + pos);
    }
    int Choose(const char* title, const char* const* choices) override
    {
        std::string c = "{\"call\":\"Choose\",\"title\":" + JsonText(title) + ",\"choices\":[";
        for (const char* const* p = choices; p && *p; p++) c += (p == choices ? "" : ",") + JsonText(*p);
        int answer = -1;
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

    // The engine's quiet callbacks: no console output during installs.
    bool Progress(int, uint32_t, uint32_t, uint32_t, int, uint32_t, uint32_t) override { return true; }
    void Status(const char*) override {}
};
