// Notifying key handlers: store the field into its variable and call back when it changed.
#include <string.h>
#include <wchar.h>
#include "editor/form/menu.h"
#include "editor/fields/notify.h"
#include "editor/sed/sed.h"

typedef void (*change_fn)(Sed*);

static void call_back(Sed* s, field_struct* f)
{
    change_fn cb = f->ndata > 3 ? (change_fn)f->data[3] : nullptr;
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

// Narrow bytes widen unsigned where narrow and wide texts meet.
static bool differs(const wchar_t* w, const char* n)
{
    for (;; w++, n++) {
        wchar_t a = *w, b = (wchar_t)(unsigned char)*n;
        if (a != b)
            return true;
        if (!a)
            return false;
    }
}

void notify_fkey_str(Sed* s, void (*hook)(Sed*))
{
    field_struct* f = s->currField;
    hook(s);
    if (!f || !f->var || !f->record)
        return;
    if (differs(f->record, (const char*)f->var)) {
        sed_DoFieldSexit(s, s->fieldNo);
        call_back(s, f);
    }
}

void notify_fkey_strw(Sed* s, void (*hook)(Sed*))
{
    field_struct* f = s->currField;
    hook(s);
    if (!f || !f->var || !f->record)
        return;
    if (wcscmp(f->record, (const wchar_t*)f->var) != 0) {
        sed_DoFieldSexit(s, s->fieldNo);
        call_back(s, f);
    }
}
