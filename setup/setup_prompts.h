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
};

// Position that centres a prompt on an axis.
enum { PROMPT_CENTRE = -10000 };
