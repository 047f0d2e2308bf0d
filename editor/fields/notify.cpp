// Notifying key handlers: store the field into its variable and call back when it changed.
#include <string.h>
#include <wchar.h>
#include "editor/form/menu.h"
#include "editor/fields/ffuncs.h"
#include "editor/fields/notify.h"
#include "editor/fields/wtext.h"
#include "editor/sed/sed.h"

typedef void (*change_fn)(Sed*);

static void call_back(Sed* s, field_struct* f)
{
    change_fn cb = (change_fn)ffuncs_Slot(f, 3);
    if (cb)
        cb(s);
}

template <class T>
static void notify_value(Sed* s, void (*hook)(Sed*, int))
{
    int n = s->fieldNo;
    field_struct* f = s->currField;
    if (!f)
        return;
    T before = {};
    if (f->var)
        memcpy(&before, f->var, sizeof before);
    hook(s, n);
    if (!f->var)
        return;
    sed_DoFieldSexit(s, n);
    if (memcmp(&before, f->var, sizeof before) != 0)
        call_back(s, f);
}

void notify_fkey(Sed* s, void (*hook)(Sed*, int)) { notify_value<int32_t>(s, hook); }

void notify_fkey64(Sed* s, void (*hook)(Sed*, int)) { notify_value<int64_t>(s, hook); }

// Whether storing the field would change its variable: its text, narrowed as the store narrows it, against the
// variable over the field's length.
static bool differs(const field_struct* f, const char* v)
{
    const wchar_t* t = f->record;
    for (int i = 0; i < f->rec_len; i++) {
        char a = wtext_ToByte(t[i]);
        if (a != v[i])
            return true;
        if (!a)
            return false;
    }
    return false;
}

static bool differs(const field_struct* f, const wchar_t* v)
{
    return wtext_wcsncmp(f->record, v, f->rec_len > 0 ? (size_t)f->rec_len : 0) != 0;
}

// The key may move to another field: the field and its number are taken before the hook.
template <class C>
static void notify_text(Sed* s, void (*hook)(Sed*))
{
    int n = s->fieldNo;
    field_struct* f = s->currField;
    hook(s);
    if (!f || !f->var || !f->record)
        return;
    if (differs(f, (const C*)f->var)) {
        sed_DoFieldSexit(s, n);
        call_back(s, f);
    }
}

void notify_fkey_str(Sed* s, void (*hook)(Sed*)) { notify_text<char>(s, hook); }

void notify_fkey_strw(Sed* s, void (*hook)(Sed*)) { notify_text<wchar_t>(s, hook); }
