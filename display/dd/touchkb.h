// The Windows touch keyboard: the input pane, TabTip.exe, and keeping a field clear of the keyboard.
#pragma once
#include <windows.h>
#include <unknwn.h>
#include "draw/geom.h"

// The system's input-pane interfaces (available from Windows 8; declared here so the
// program builds for Windows 7 as well).
struct IFrameworkInputPaneHandler : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Showing(RECT* where, BOOL ensure_visible) = 0;
    virtual HRESULT STDMETHODCALLTYPE Hiding(BOOL ensure_visible) = 0;
};
struct IFrameworkInputPane : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Advise(IUnknown* window, IFrameworkInputPaneHandler* h, DWORD* cookie) = 0;
    virtual HRESULT STDMETHODCALLTYPE AdviseWithHWND(HWND window, IFrameworkInputPaneHandler* h, DWORD* cookie) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) = 0;
    virtual HRESULT STDMETHODCALLTYPE Location(RECT* where) = 0;
};

// Whether the keyboard is on the screen; its screen box into out when it is.
// The first call creates the input pane (display start calls it with null).
bool touchkb_Query(_opbox* out);
bool touchkb_IsAvailable();
bool touchkb_ShowHide(bool show, _opbox* out);
// A text field gaining (show) or losing the cursor; only in touch mode.
bool touchkb_Request(bool show, const _opbox* fieldbox);
// Moves the display window up while the keyboard covers the remembered field, back when it goes.
void touchkb_KeepFieldVisible();

// The pane's show and hide notifications (answered, not acted on).
class touchkb_Handler final : public IFrameworkInputPaneHandler {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Showing(RECT* where, BOOL ensure_visible) override;
    HRESULT STDMETHODCALLTYPE Hiding(BOOL ensure_visible) override;

private:
    volatile LONG count = 0;
};

// Seams for tests. The pane creator (null: CoCreateInstance of the system's
// class) also puts the keyboard state back to process start.
typedef HRESULT (*touchkb_creator)(IFrameworkInputPane** out);
void touchkb_SetCreator(touchkb_creator create);
HRESULT touchkb_CreateSystemPane(IFrameworkInputPane** out);
typedef HINSTANCE (WINAPI* touchkb_shellexec)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
void touchkb_SetShellExecute(touchkb_shellexec run);
