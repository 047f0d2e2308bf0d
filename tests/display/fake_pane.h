// An input pane for the touch-keyboard tests: its keyboard appears at a time of the scripted clock.
#pragma once
#include "display/dd/touchkb.h"
#include "tests/display/scripted_input.h"

// A pane whose keyboard appears at a fake time (never when show_at is negative).
struct FakePane : IFrameworkInputPane {
    RECT rect = {0, 560, 1024, 768};
    long long show_at = -1;
    int locations = 0, advises = 0;
    HWND advised_window = nullptr;
    IFrameworkInputPaneHandler* handler = nullptr;

    bool shown() const
    {
        return show_at >= 0 && ScriptedInput::current && (long long)ScriptedInput::current->elapsed >= show_at;
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Advise(IUnknown*, IFrameworkInputPaneHandler*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AdviseWithHWND(HWND hw, IFrameworkInputPaneHandler* h, DWORD* cookie) override
    {
        advises++;
        advised_window = hw;
        handler = h;
        h->AddRef();
        *cookie = 7;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Location(RECT* r) override
    {
        locations++;
        *r = shown() ? rect : RECT{0, 0, 0, 0};
        return S_OK;
    }
};

