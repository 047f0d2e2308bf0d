// The field loop: running an editor, entering, leaving and changing the current field, the hooks.
#include "display/dd/touchkb.h"
#include "draw/tsk.h"
#include "editor/sed/pell.h"
#include "editor/sed/sed.h"
#include "window/wm/paint.h"
#include "window/win/winmove.h"
#include "window/wm/wmstate.h"

// Runs an editor as a loop over its current field. Sed::Go hands over to sed_GoLoop, which enters
// an unprotected field and calls its fkey until SED_EXIT is set, then asks fexit and the aux
// messages whether it may end. sed_GotoField leaves the old field first, and sed_EnterTarget then
// scrolls, changes the current field and enters it. SED_ACTIVE marks a running loop; without it,
// leaving is granted at once and sed_EnterTarget skips fenter.
bool (*sed_TouchKbRequest)(bool show, const _opbox* box) = touchkb_Request;

int sed_IsValid(const Sed* s)
{
    if (!s || !s->menu)
        return 0;
    // A field or character number of -1 is valid and means none. With an empty menu the numbers
    // are not looked at.
    if (s->menu->nfields > 0 && (s->fieldNo < -1 || s->fieldNo >= s->menu->nfields || s->charNo < -1))
        return 0;
    return 1;
}

static field_funcs_struct* funcs_of(Sed* s, int n)
{
    field_struct* f = s->GetField(n);
    return f ? f->funcs : nullptr;
}

static bool is_protected(const Sed* s, int n)
{
    field_struct* f = s->GetField(n);
    return f && (f->flags & FLD_PROTECTED);
}

static int first_unprotected(const Sed* s, int from)
{
    // The search does not wrap, so unprotected fields before the start are not found and Sed::Go
    // falls back to Win::Go.
    for (int i = from < 0 ? 0 : from; i < s->menu->nfields; i++)
        if (!is_protected(s, i))
            return i;
    return -1;
}

void Sed::Go(int* res)
{
    if (!menu || menu->nfields <= 0 || (sedFlags & SED_NOLOOP) || first_unprotected(this, fieldNo) < 0) {
        Win::Go(res);
        return;
    }
    *res = sed_GoLoop(this);
}

void sed_DoFieldFenter(Sed* s, int n)
{
    s->DoAux(auxmsg_SedEnterBegin, nullptr, nullptr);
    field_funcs_struct* fn = funcs_of(s, n);
    if (fn && fn->fenter) {
        // The lock and batch cover fenter alone; both messages go out without them, and the second
        // is sent even if the field has no fenter.
        tsk_Guard lock;
        wmgr_BeginBatch();
        fn->fenter(s);
        wmgr_EndBatch();
    }
    s->DoAux(auxmsg_SedEnterEnd, nullptr, nullptr);
}

int sed_DoFieldFexit(Sed* s, int n)
{
    // A zero from any of the three steps refuses the leave and skips the rest. When the last
    // message refuses, fexit has already run.
    if (!s->DoAux(auxmsg_SedLeaveBegin, nullptr, nullptr))
        return 0;
    field_funcs_struct* fn = funcs_of(s, n);
    if (fn && fn->fexit && !fn->fexit(s))
        return 0;
    return s->DoAux(auxmsg_SedLeaveEnd, nullptr, nullptr);
}

void sed_DoFieldFkey(Sed* s, int n)
{
    field_funcs_struct* fn = funcs_of(s, n);
    if (!fn || !fn->fkey) {
        // Without an fkey nothing would wait for input, so the loop is told to end instead of
        // spinning.
        s->sedFlags |= SED_EXIT;
        return;
    }
    if (curr_dmgrstruc.evflags & EVF_TOUCHMODE) {
        // The touch keyboard comes for a field that takes text and keeps its box in sight.
        field_struct* f = s->GetField(n);
        _opbox box;
        s->GetFullFieldBox(f, &box);
        // The field box is relative to the editor's inner area, so the corners of the window and
        // of that area are both added.
        int dx = s->pixboxp()->xmin + s->inboxp()->xmin, dy = s->pixboxp()->ymin + s->inboxp()->ymin;
        box = {box.xmin + dx, box.xmax + dx, box.ymin + dy, box.ymax + dy};
        _cursortype shape = s->GetCursorType();
        sed_TouchKbRequest(shape == 2 || shape == 5, &box);
    }
    fn->fkey(s);
}

void sed_DoFieldSenter(Sed* s, int n)
{
    field_funcs_struct* fn = funcs_of(s, n);
    if (fn && fn->senter)
        fn->senter(s, n);
}

void sed_DoFieldSexit(Sed* s, int n)
{
    field_funcs_struct* fn = funcs_of(s, n);
    if (fn && fn->sexit)
        fn->sexit(s, n);
}

int sed_DoSpecial(Sed* s, int key) { return s->specialHook ? s->specialHook(s, key) : 0; }

void sed_GetFieldColors(const Sed* s, int n, unsigned char* normal, unsigned char* current)
{
    if (!sed_IsValid(s))
        pell_Fatal(PELL_COLORS);
    if (!normal || !current)
        pell_Fatal(PELL_COLORS_OUT);
    field_struct* f = s->GetField(n);
    if (f && (f->flags & FLD_OWNCOLORS)) {
        *normal = f->own_attr;
        *current = f->own_cur_attr;
    } else {
        *normal = s->normalAttr;
        *current = s->currentAttr;
    }
}

int sed_GoLoop(Sed* s)
{
    if (!sed_IsValid(s))
        pell_Fatal(PELL_GOLOOP);
    menu_struct* m = s->menu;
    if (m->nfields <= 0)
        return s->result;
    // The three members are set together because sed_SetCurrField skips the current field's setup
    // when the number it gets is already current, as it is when field 0 is the target.
    if (s->fieldNo < 0) {
        s->fieldNo = 0;
        s->currField = s->GetField(0);
        s->charNo = field_FirstChar(s->currField);
    }
    int n = first_unprotected(s, s->fieldNo);
    if (n < 0)
        return s->result;
    // A flag left from an earlier run would end this one before the field got a key.
    s->sedFlags &= (unsigned char)~SED_EXIT;
    s->sedFlags |= SED_ACTIVE;
    s->savedCursorType = s->GetCursorType();
    {
        tsk_Guard lock;
        wmgr_BeginBatch();
        sed_ScrollToField(s, n);
        sed_SetCurrField(s, n);
        sed_DoFieldFenter(s, s->fieldNo);
        wmgr_EndBatch();
    }
    for (;;) {
        if (!(s->sedFlags & SED_EXIT)) {
            s->sedFlags &= (unsigned char)~SED_BATCH;
            sed_DoFieldFkey(s, s->fieldNo);
            // A field that returns with SED_BATCH set leaves a batch open, and it is closed here.
            // The flag is cleared before the call so that it speaks for this call alone.
            if (s->sedFlags & SED_BATCH)
                wmgr_EndBatch();
            continue;
        }
        int f = s->fieldNo;
        // The end query is not sent when the field itself refuses. A refusal also drops the next
        // window, and the loop goes on in the same field without another fenter.
        bool stay = !sed_DoFieldFexit(s, f) || !s->DoAux(auxmsg_SedEndQuery, nullptr, nullptr);
        if (stay) {
            s->SetNextWin(nullptr);
            s->sedFlags &= (unsigned char)~SED_EXIT;
            continue;
        }
        // The flag is read again because code run during the leave may have cleared it, which
        // keeps the loop going.
        if (s->sedFlags & SED_EXIT)
            break;
    }
    s->promptWin->BordSetPrompt(nullptr);
    // sexit runs for the whole menu, including fields that were not entered.
    for (int i = 0; i < m->nfields; i++)
        sed_DoFieldSexit(s, i);
    s->DoAux(auxmsg_SedEnded, nullptr, nullptr);
    // This has to come before sed_SetCurrField, whose call of sed_PlaceCursor hides the cursor
    // once the editor is inactive.
    s->sedFlags &= (unsigned char)~SED_ACTIVE;
    sed_SetCurrField(s, s->fieldNo);
    win_SetCursorType(s, s->savedCursorType);
    return s->result;
}

// Repaints field n unless its look cannot change with the current field.
static void refresh_if_changes(Sed* s, int n, unsigned char normal, unsigned char current)
{
    field_struct* f = s->GetField(n);
    bool graphics = f->funcs && f->funcs->HasGraphics();
    if (normal == current && !s->HasFrameSpace() && !graphics)
        return;
    sd_refresh_field(s, n);
}

void sed_SetCurrField(Sed* s, int n)
{
    if (!s->menu || s->menu->nfields <= 0)
        pell_Fatal(PELL_CURRFIELD_MENU);
    if (!sed_IsValid(s))
        pell_Fatal(PELL_CURRFIELD);
    if (n < 0)
        pell_Fatal(PELL_CURRFIELD_NO);
    int old = s->fieldNo;
    // The number changes before the old field is repainted, so that field no longer counts as
    // current. With n equal to old it is repainted in place, and its character position and offset
    // stay.
    s->fieldNo = n;
    unsigned char c = 7, a, b;
    if (old >= 0) {
        sed_GetFieldColors(s, old, &a, &b);
        c = b;
        refresh_if_changes(s, old, a, b);
    }
    if (n != old) {
        s->currField = s->GetField(n);
        s->charNo = field_FirstChar(s->currField);
        s->currField->offset = 0;
        sed_GetFieldColors(s, n, &a, &b);
        c = b;
        refresh_if_changes(s, n, a, b);
    }
    win_SetCursorColor(s, disp_GetAttrFgColor(c));
    sed_PlaceCursor(s);
}

// Rows or columns for a pixel distance, a partial unit counting whole.
static int units_away(int d, int unit)
{
    if (unit <= 0)
        return d;
    // Both directions round away from zero: 17 pixels with a unit of 16 give 2 and -17 give -2,
    // where plain division would stop one short.
    return d > 0 ? (d + unit - 1) / unit : -((-d + unit - 1) / unit);
}

void sed_ScrollToField(Sed* s, int n)
{
    if (!sed_IsValid(s))
        pell_Fatal(PELL_SCROLLTOFIELD);
    field_struct* f = s->GetField(n);
    if (!f)
        return;
    int cw = s->GetFontWidth(), p = s->GetFieldPixHeight();
    int cutx = 0, cuty = 0;
    int on;
    Bob* owner = bob_GetOwner(s, &on);
    // The part of a dependent editor that sticks out past its owner's right or bottom edge is
    // taken off the view, since a field there would not be seen.
    if (owner && s->IsDepend() && owner->Who(OBJID_WIN)) {
        _opbox ob;
        win_GetPixPosition(static_cast<Win*>(owner), &ob);
        if (s->pixboxp()->xmax > ob.xmax)
            cutx = s->pixboxp()->xmax - ob.xmax;
        if (s->pixboxp()->ymax > ob.ymax)
            cuty = s->pixboxp()->ymax - ob.ymax;
    }
    // From here on, positions are pixels from the form's top left corner, not the window's; that
    // is why the scroll offset is added to a child's position below.
    int top = s->yoffset * p, left = s->xoffset * cw;
    int bottom = top + (int)s->GetPixHeight() - cuty - 1, right = left + (int)s->GetPixWidth() - cutx - 1;
    int x0, x1, y0, y1, ux = cw, uy = p;
    if (f->bob && f->bob->IsDepend() && f->bob->Who(OBJID_WIN)) {
        Win* c = static_cast<Win*>(f->bob);
        int ox = c->pixboxp()->xmin - s->GetXmin() + left, oy = c->pixboxp()->ymin - s->GetYmin() + top;
        int vw = (int)s->GetPixWidth(), vh = (int)s->GetPixHeight();
        // The child's inner area is the goal if its left edge plus one character fits the view's
        // width, or its top plus one the height. If neither does, the whole border box is used.
        bool useInner = c->inboxp()->xmin + c->GetFontWidth() <= vw || c->inboxp()->ymin + c->GetFontHeight() <= vh;
        if (useInner) {
            x0 = ox + c->inboxp()->xmin, x1 = ox + c->inboxp()->xmax - 1;
            y0 = oy + c->inboxp()->ymin, y1 = oy + c->inboxp()->ymax - 1;
        } else {
            x0 = ox, x1 = ox + (int)c->BordGetPixWidth() - 1;
            y0 = oy, y1 = oy + (int)c->BordGetPixHeight() - 1;
        }
        ux = c->GetFontWidth();
        uy = c->GetFontHeight();
    } else {
        // The far edge is the start of the last column, so a width of 1 gives a single point and a
        // width of 0 leaves through the check below.
        x0 = f->col * cw, x1 = (f->col + f->width - 1) * cw;
        y0 = y1 = f->row * p;
    }
    if (x1 < x0 || y1 < y0)
        return;
    // Scrolling towards the end takes the smaller distance, so the start of a large field is not
    // pushed out. With a view of 0 to 99 and a field from 60 to 180 that is 60, not 81.
    int dy = y0 < top ? y0 - top : bottom < y1 ? (y1 - bottom < y0 - top ? y1 - bottom : y0 - top) : 0;
    int dx = x0 < left ? x0 - left : right < x1 ? (x1 - right < x0 - left ? x1 - right : x0 - left) : 0;
    if (!dx && !dy)
        return;
    s->_scroll(units_away(dy, uy), units_away(dx, ux), 1);
}

int sed_LeaveField(Sed* s)
{
    if (!(s->sedFlags & SED_ACTIVE))
        return 1;
    if (!sed_DoFieldFexit(s, s->fieldNo))
        return 0;
    // The field may have changed the cursor type, so the one saved at the start of the loop is
    // restored.
    win_SetCursorType(s, s->savedCursorType);
    return 1;
}

void sed_EnterTarget(Sed* s, int n)
{
    tsk_Guard lock;
    wmgr_BeginBatch();
    sed_ScrollToField(s, n);
    sed_SetCurrField(s, n);
    if (s->sedFlags & SED_ACTIVE)
        sed_DoFieldFenter(s, s->fieldNo);
    wmgr_EndBatch();
}

int sed_GotoField(Sed* s, int n)
{
    if (!sed_IsValid(s))
        pell_Fatal(PELL_GOTOFIELD);
    if (n < 0 || n >= s->menu->nfields)
        pell_Fatal(PELL_GOTOFIELD_NO);
    // Tested before the leave, so a protected target does not disturb the current field.
    if (is_protected(s, n))
        return sed_Nothing;
    if (s->fieldNo != -1 && !sed_LeaveField(s))
        return sed_Refused;
    sed_EnterTarget(s, n);
    return sed_Moved;
}
