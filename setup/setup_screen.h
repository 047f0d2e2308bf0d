// SetupScreen: the installer's window: menu screen, status line, progress bar and logo.
#pragma once
#include "setup/app_screen.h"
#include "setup/setup_prompts.h"

// Joins the installer's prompt interface, SetupPrompts, with the window base AppScreen, so that a
// setup step asking a question or reporting progress reaches one window object. The inline
// overrides hand their arguments straight to AppScreen, while the menu, progress and logo parts
// are kept as pointers in this class. The default choice travels separately from the question: it
// is stored first, so a caller sets it before calling Choose.
class Sed;
class Win;
class Pmwin;
struct pmap_struct;

class SetupScreen : public SetupPrompts, public AppScreen {
public:
    // Explicit, so that a plain string is never turned into a screen by an implicit conversion.
    explicit SetupScreen(const char* argv0 = nullptr);
    ~SetupScreen() override;

    // The menu screen: a title line and `lines` choice lines; false when it exists already.
    bool BuildMenu(int lines, int fieldChars, int fieldWidth) override;
    void CloseMenu();
    // Rows between choice lines (1 to 10), used at the next build.
    void SetLineSpacing(int n);
    int GetLineSpacing() const { return line_spacing; }
    void SetTitle(const char* text);
    void SetLine(int n, const char* text);

    // SetupPrompts.
    void Notify(const char* text, const char* title, int x, int y, int icon, bool asMessage) override
    {
        // The qualified name is needed: an unqualified Notify would call this override again
        // without end.
        AppScreen::Notify(text, title, x, y, icon, asMessage);
    }
    void NotifyWhole(const char* text, const char* title, int x, int y, int icon, bool asMessage) override
    {
        AppScreen::Notify(text, title, x, y, icon, asMessage, true);
    }
    void SetDefaultChoice(int n) override { default_choice = n; }
    // The choices array carries no count; callers end it with nullptr. The setup steps take result
    // 0, the first entry, as consent.
    int Choose(const char* title, const char* const* choices) override;
    void SetStatus(const char* text) override;

    bool OpenProgress() override;
    void SetProgress(int percent) override;
    void CloseProgress() override;

    bool LoadLogo(const char* file) override;

    bool Open(const char* className, const char* caption, int left, int top, int right, int bottom) override
    {
        return AppScreen::Open(className, caption, left, top, right, bottom);
    }
    bool Need32BitColour() override { return AppScreen::Need32BitColour(); }
    void SetLanguage(int n) override { AppScreen::SetLanguage(n); }
    void Prompt2(const char* title, const char* text, const char* text2, int x, int y, int icon) override;
    int CheckEscape() override;
    void CloseLogo();

    Sed* GetMenu() const { return menu; }
    Win* GetProgressWin() const { return progress; }
    Pmwin* GetLogo() const { return logo; }
    int GetLineCount() const { return line_count; }
    int GetFirstChoice() const { return first_choice; }

protected:
    // These members have no initialisers here, so the constructor must set them before a getter or
    // a menu call reads them.
    int line_count;
    int first_choice;
    int default_choice;
    Sed* menu;
    int line_spacing;
    Win* progress;
    Pmwin* logo;
    pmap_struct* logo_pmap;
};
