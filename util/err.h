// Fatal error reporter: numbered messages, an optional hook, then exit(1).
#ifndef VARN_UTIL_ERR_H
#define VARN_UTIL_ERR_H

#include <string.h>

// Modules that raise fatal errors.
enum {
    ERR_MOD_WINDOW = 0,  // window library: "VESK: Error Number %d."
    ERR_MOD_EDITOR = 1,  // screen editor: "PELL: Error Number %d." (1 .. 180)
};

// Error numbers of the window library.
enum {
    ERR_FONT_NODISP = 1001,        // disp_OpenFont with no display up
    ERR_ROOTOPEN_NODISP = 1002,    // root windows opened with no display up
    ERR_ROOTCLOSE_NODISP = 1003,   // root windows closed with no display up
    ERR_WINOPEN_NODISP = 1004,     // Win::Open / PixOpen / OpenRaw with no display up
    ERR_PAINT_NODISP = 1005,       // paint engine asked to paint with no display up
    ERR_PAINT_NOPOOL = 1006,       // paint work pool not opened
    ERR_LOCK_RELEASE = 1007,       // display lock released by a thread that does not hold it
    ERR_DD_LOCK = 1008,            // drawing surface cannot be locked (extra: the error code)
    ERR_HEIGHT_NODISP = 1009,      // display height asked with no display up
    ERR_WIDTH_NODISP = 1010,       // display width asked with no display up; no colour-set table
    ERR_CLEAR_NODISP = 1011,       // disp_Clear with no display up
    ERR_REPAINT_NODISP = 1012,     // disp_Repaint with no display up
    ERR_DD_REPOINT = 1013,         // emulated bitmap refused the moved surface memory
    ERR_FOCUS_OLDMGR = 1015,       // window losing the focus under another display manager
    ERR_FOCUS_NEWMGR = 1016,       // window getting the focus under another display manager
    ERR_FOCUS_NESTED = 1017,       // focus change started during another
    ERR_DESTROY_MGR = 1018,        // window destroyed under another display manager
    ERR_DESTROY_PARENTMGR = 1019,  // its parent under another display manager
    ERR_WINHOOK_UNSET = 1020,      // a window drawn before the window system installed its hooks
    ERR_KB_NESTED = 1023,          // kb_Read / kb_CheckWait re-entered
    ERR_WINREAD_NESTED = 1024,     // win_ReadEvent / mouse waits re-entered
    ERR_ICONMGR_ALLOC = 1025,      // icon manager singleton not created
    ERR_UFONTMGR_ALLOC = 1026,     // Unicode font manager singleton not created
};

// Reports an unrecoverable error and ends the process with status 1: the
// hook (when set) gets the text, then a "Program Error" message box, then
// the text on standard output. Returns only if the hook does not (a hook
// may throw to take control, as tests do).
[[noreturn]] void err_Fatal(int module, int number, int extra);

// Formats the message of err_Fatal into buf (at least 100 bytes).
void err_Format(char* buf, unsigned size, int module, int number, int extra);

// The installed hook: an object and a member function of it, type-erased.
struct err_hook {
    void* obj;
    void (*call)(void* obj, const void* fn, const char* text);
    alignas(void*) unsigned char fn[16];
};
void err_SetHookRecord(const err_hook* hook);  // null clears the hook

// Installs obj->fn(text) as the hook; a null object or function clears it.
template <class T>
void err_SetHook(T* obj, void (T::*fn)(const char*))
{
    static_assert(sizeof fn <= sizeof(err_hook::fn), "member pointer too large");
    if (!obj || !fn) {
        err_SetHookRecord(nullptr);
        return;
    }
    err_hook h;
    h.obj = obj;
    memset(h.fn, 0, sizeof h.fn);
    memcpy(h.fn, &fn, sizeof fn);
    h.call = [](void* o, const void* f, const char* text) {
        void (T::*m)(const char*);
        memcpy(&m, f, sizeof m);
        (static_cast<T*>(o)->*m)(text);
    };
    err_SetHookRecord(&h);
}

#endif
