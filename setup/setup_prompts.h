// The prompts and questions the installer steps show: a small interface that
// the installer window implements and a test recorder can stand in for.
#pragma once

class SetupPrompts {
public:
    virtual ~SetupPrompts() {}

    // A prompt box (modal, OK button) or, with asMessage, a brief message.
    // Texts are bilingual and may be null; -10000 on an axis centres the box.
    virtual void Notify(const char* text, const char* title, int x, int y, int icon, bool asMessage) = 0;
    // The same with the text shown as it stands (no language pick): engine
    // texts such as paths, which may hold '|' or '{'.
    virtual void NotifyWhole(const char* text, const char* title, int x, int y, int icon, bool asMessage)
    {
        Notify(text, title, x, y, icon, asMessage);
    }
    // The menu screen with a title and a null-terminated list of choices: the
    // chosen index, -2 for the quit key, -1 for anything else.
    virtual int Choose(const char* title, const char* const* choices) = 0;
    // Index of the choice that gets the cursor first.
    virtual void SetDefaultChoice(int n) = 0;
    // The status line (a null text clears it).
    virtual void SetStatus(const char* text) = 0;

    // The window itself, as the installer's driver uses it.
    // Starts the display with the window's class name, caption and rectangle.
    virtual bool Open(const char* className, const char* caption, int left, int top, int right, int bottom) = 0;
    // False (after its own prompt) when the display has too few colours.
    virtual bool Need32BitColour() = 0;
    virtual void SetLanguage(int n) = 0;
    // The menu screen with `lines` choice lines; false when it exists already.
    virtual bool BuildMenu(int lines, int fieldChars, int fieldWidth) = 0;
    virtual bool LoadLogo(const char* file) = 0;
    virtual bool OpenProgress() = 0;
    // The progress bar at percent (opened when needed).
    virtual void SetProgress(int percent) = 0;
    virtual void CloseProgress() = 0;
    // A two-line prompt with its own title, default font.
    virtual void Prompt2(const char* title, const char* text, const char* text2, int x, int y, int icon) = 0;
    // Takes pending input events; 1 when Escape was among them.
    virtual int CheckEscape() = 0;
};

// Position that centres a prompt on an axis.
enum { PROMPT_CENTRE = -10000 };
