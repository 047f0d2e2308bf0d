// AppScreen: display start-up, the three fonts, the language pick and the notification boxes.
#pragma once
#include "draw/font/ofont.h"

class AppScreen {
public:
    // argv0 is not used for the folder: the program file's own path is.
    explicit AppScreen(const char* argv0 = nullptr);
    ~AppScreen();

    // Starts the display toolkit with the window's class name, caption and rectangle.
    bool Open(const char* className, const char* caption, int left, int top, int right, int bottom);
    bool Need16BitColour();
    bool Need32BitColour();

    ofont_struct* GetSmallFont() const { return small_font; }
    ofont_struct* GetMenuFont() const { return menu_font; }
    ofont_struct* GetLargeFont() const { return large_font; }

    void SetLanguage(int n) { language = n; }
    int GetLanguage() const { return language; }
    // The language's alternative of a bilingual text, in the one result buffer.
    const char* LangText(const char* text);

    // A prompt box (modal) or a brief message. With whole, the text is shown
    // as it stands (no language pick), for engine texts such as paths.
    void Notify(const char* text, const char* title, int x, int y, int icon, bool asMessage, bool whole = false);
    // A modeless message left on screen.
    void ShowMessage(const char* text, const char* title, int x, int y, int icon);

    // file in the program's folder.
    char* ProgramPath(const char* file, char* out);
    // Runs file from the program's folder and waits; true for exit status 0.
    bool RunProgram(const char* file, char** argv);

protected:
    bool ColourCheck(unsigned least, const char* msg);

    ofont_struct* small_font;
    ofont_struct* menu_font;
    ofont_struct* large_font;
    int language;
    char drive[3];
    char folder[256];
    char text[256];
};

// True when path opens for reading.
bool scr_FileExists(const char* path);
// The mouse start of AppScreen::Open (default hard_InitMouse; null restores it), for a PC without a mouse.
void scr_SetMouseInit(int (*init)());
