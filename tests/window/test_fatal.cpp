// Fatal errors of the window layer, each raised in a child process whose hook prints the text and exits.
#include <gtest/gtest.h>
#include <stdio.h>
#include <windows.h>
#include "draw/drawmgr/mgrclip.h"
#include "draw/tsk.h"
#include "patwin.h"
#include "window/wm/focus.h"

namespace {
using namespace winfix;

// Cases that call start() call this again afterwards, so that the exiting hook is in place
// whatever start() has set.
void hooked() { exit_on_fatal(); }

Win* open_plain()
{
    _opbox b = {0, 20, 0, 20};
    return Win::PixOpen(&Userwin::Factory, &b, nullptr);
}

DWORD WINAPI release_from_other_thread(void*)
{
    hooked();
    // The count is 1 here, but it is held by the thread that made this one, so the release is
    // refused for its owner and not for its count.
    tsk_UnProtectDmgr();
    return 0;
}

using Case = void (*)();
// The text is a pattern searched for in the child's error output, hence the escaped dot. The
// lambdas capture nothing, so they convert to the plain function pointer.
struct Fatal {
    const char* name;
    Case run;
    const char* text;
};

const Fatal cases[] = {
    {"open without display", [] { open_plain(); }, "VESK: Error Number 1004\\."},
    {"paint without display",
     [] {
         _opbox b = {0, 1, 0, 1};
         wmgr_PaintBox(nullptr, nullptr, &b, &Win::Paint, nullptr, &Win::Shadow, nullptr);
     },
     "VESK: Error Number 1005\\."},
    {"paint without pool",
     [] {
         start();
         hooked();
         // The display stays up and only the pool goes, which tells 1006 apart from 1005.
         wmgr_ClosePaintPool();
         _opbox b = {0, 1, 0, 1};
         wmgr_PaintBox(nullptr, nullptr, &b, &Win::Paint, nullptr, &Win::Shadow, nullptr);
     },
     "VESK: Error Number 1006\\."},
    {"release at count 0", [] { tsk_UnProtectDmgr(); }, "VESK: Error Number 1007\\."},
    {"release by another thread",
     [] {
         tsk_ProtectDmgr();
         HANDLE t = CreateThread(nullptr, 0, release_from_other_thread, nullptr, 0, nullptr);
         // Without the wait this case could return and exit with 0 before the other thread has
         // raised its error.
         WaitForSingleObject(t, INFINITE);
     },
     "VESK: Error Number 1007\\."},
    {"old current window of another manager",
     [] {
         start();
         hooked();
         win_SetCurrent(open_plain(), nullptr);
         // The open window keeps the manager number it was made under, so raising the current one
         // makes it belong to another manager.
         curr_dmgrstruc.id++;
         win_SetCurrent(nullptr, nullptr);
     },
     "VESK: Error Number 1015\\."},
    {"new current window of another manager",
     [] {
         start();
         hooked();
         Win* w = open_plain();
         curr_dmgrstruc.id++;
         win_SetCurrent(w, nullptr);
     },
     "VESK: Error Number 1016\\."},
    {"focus change during mouse dispatch",
     [] {
         start();
         hooked();
         curr_dmgrstruc.evflags |= EVF_DISPATCHING;
         win_SetCurrent(nullptr, nullptr);
     },
     "VESK: Error Number 1017\\."},
    {"destroyed under another manager",
     [] {
         start();
         hooked();
         Win* w = open_plain();
         curr_dmgrstruc.id++;
         delete w;
     },
     "VESK: Error Number 1018\\."},
    {"parent of another manager",
     [] {
         start();
         hooked();
         Win* p = open_plain();
         // c is opened after the change and p before it, so the two windows carry different
         // numbers.
         curr_dmgrstruc.id = ++dmgr_counter;  // a later display manager
         Win* c = open_plain();
         c->SetParent(p);
         delete c;
     },
     "VESK: Error Number 1019\\."},
    {"cursor hook unset",
     [] {
         start();
         hooked();
         Win* w = open_plain();
         // The hook is cleared in the child process, so no other test sees it gone.
         mgr_WinCursorFunc = nullptr;
         _opbox b;
         mgr_GetCursorBox(w, 5, &b);
     },
     "VESK: Error Number 1020\\."},
    {"origin hook unset",
     [] {
         start();
         hooked();
         Win* w = open_plain();
         mgr_WinOriginFunc = nullptr;
         _opbox b = {0, 1, 0, 1}, out;
         _ptd p = {w, &b, nullptr};
         int sx, sy;
         mgr_ClipPtdBox(&p, disp.screen, &b, &out, &sx, &sy);
     },
     "VESK: Error Number 1020\\."},
};

class Fatals : public ::testing::TestWithParam<Fatal> {};

TEST_P(Fatals, EndsTheProcessWithItsNumber)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Fatal& f = GetParam();
    EXPECT_EXIT(
        {
            hooked();
            f.run();
            fprintf(stderr, "returned\n");
            _exit(0);
        },
        ::testing::ExitedWithCode(1), f.text)
        << f.name;
}

// Each row becomes a test of its own, so one failing case does not hide the rest.
INSTANTIATE_TEST_SUITE_P(Window, Fatals, ::testing::ValuesIn(cases));
}  // namespace
