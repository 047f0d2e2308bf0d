// SessionLog: append-mode text log with time stamps, session markers and timing prefixes.
#pragma once
#include <windows.h>   // CopyFile is a macro there; every user sees the same name
#include <cstddef>
#include <cstdint>
#include <cstdio>

class SessionLog {
public:
    SessionLog();
    virtual ~SessionLog();

    void SetPath(const char* path, bool startMarker, const char* startText);
    bool Open(const char* path, bool writeStartMarker, const char* startText, bool binary);
    void SetConsoleCopy(bool on) { consoleCopy = on; }
    void SetThreadIdPrefix(bool on) { threadId = on; }
    void SetFlush(bool on) { flush = on; }
    void SetTiming(bool on, double clockHz, bool ms);

    bool Printf(const char* fmt, ...) __attribute__((format(gnu_printf, 2, 3)));
    bool WriteTimestamp();
    uint64_t Elapsed();
    uint64_t ElapsedTotal();
    bool IsActive() const { return file != nullptr || path != nullptr || consoleCopy; }
    bool Flush();
    bool CopyFile(const char* textPath);

protected:
    FILE* file;
    char* path;
    char* startText;
    uint32_t ticksPerUnit;
    uint64_t lastStamp;
    uint64_t startStamp;
    bool startMarker;
    bool consoleCopy;
    bool timing;
    bool milliseconds;
    bool threadId;
    bool flush;

private:
    bool OpenLazily();
    bool WritePrefix(FILE* f, uint64_t total, uint64_t delta);
};

void log_FormatNow(char* buf, size_t size);   // "%Y.%m.%d %H:%M:%S", local time
bool log_CloseFile(FILE* f, bool writeEndMarker, const char* endText);
