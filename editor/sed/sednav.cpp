// Key routing and moves between fields: sequential moves, pages, scrolling with the field following.
#include "editor/sed/sednav.h"
#include <ctype.h>
#include "display/input/kb.h"
#include "display/input/keys.h"
#include "draw/dig.h"
#include "editor/sed/pell.h"
#include "window/border/bdcuamou.h"

// Turns keys into moves between fields, pages and scrolls. The key functions return 1 for a key
// that needs no more handling, so they can be tried in turn, and they end the loop through
// end_with, which stores the result and sets SED_EXIT. Sequential moves choose a target with
// qualifies and go there through move_to. Pages and scrolls choose the field that will follow the
// view before anything moves, and scroll_follow then leaves, scrolls and enters, so a refused
// leave keeps both view and field.
static int (*help_hook)(int, int);

void sed_SetHelpHook(int (*hook)(int, int)) { help_hook = hook; }
int sed_CallHelpHook(int helpData, int n) { return help_hook ? help_hook(helpData, n) : 0; }

static void end_with(Sed* s, int code)
{
    s->result = code;
    s->sedFlags |= SED_EXIT;
}

int special_key(Sed* s, int key)
{
    switch (key) {
    case key_Quit:
    case key_SedEndCode:
        end_with(s, key);
        return 1;
    case key_Help:
    case key_F1:
        // The hook gets the field number counted from 1, so 0 says that no field is current.
        sed_CallHelpHook(s->helpData, s->fieldNo + 1);
        return 1;
    case 0x00460008:
    case 0x00460028:
        return 1;
    case key_SedEnd0:
        end_with(s, 0);
        return 1;
    case key_Invalid:
        if (dig_table.hSound)
            dig_table.hSound(1500, 1);
        s->promptWin->BordSetPrompt("Invalid Entry");
        kb_CheckWait(0xFFFFFFFFu);
        // After the wait the prompt goes back to data slot 0 of the current field, or to none
        // without a field.
        s->promptWin->BordSetPrompt(s->currField ? (const char*)field_GetData(s->currField, 0) : nullptr);
        return 0;
    default:
        return 0;
    }
}

int inter_field(Sed* s, int key, bool any, bool leftRight, bool wrap)
{
    if (key == key_Esc) {
        end_with(s, 0);
        return 1;
    }
    if (key == key_Enter) {
        // Past the last field the editor ends: a child window reports key_ChildNext, any other the
        // field number counted from 1. A refused leave returns another code and does not end it.
        if (sed_IncFieldEx(s, any) == sed_Nothing)
            end_with(s, s->GetParent() ? key_ChildNext : s->fieldNo + 1);
        return 1;
    }
    bool up = key == key_Up || (leftRight && key == key_Left);
    bool down = key == key_Down || (leftRight && key == key_Right);
    if (up) {
        // Wrapping answers sed_Nothing alone. After a refusal it would ask the same field to leave
        // a second time.
        if (sed_DecFieldEx(s, any) == sed_Nothing && wrap)
            sed_GotoLastFieldEx(s, any);
        return 1;
    }
    if (down) {
        if (sed_IncFieldEx(s, any) == sed_Nothing && wrap)
            sed_GotoFirstFieldEx(s, any);
        return 1;
    }
    return 0;
}

int inter_page(Sed* s, int key)
{
    if (key == key_PgUp) {
        sed_PageUp(s);
        return 1;
    }
    if (key == key_PgDn) {
        sed_PageDown(s);
        return 1;
    }
    return 0;
}

int inter_field_grid(Sed* s, int key)
{
    switch (key) {
    case key_Esc:
        end_with(s, 0);
        return 1;
    case key_Enter:
        // Enter still follows the field order, while the arrows and Tab move on the grid; at the
        // end the result is the field number counted from 1, with or without a parent.
        if (sed_IncField(s) == sed_Nothing)
            end_with(s, s->fieldNo + 1);
        return 1;
    case key_Up:
        sed_MoveGField(s, -1);
        return 1;
    case key_Down:
        sed_MoveGField(s, -2);
        return 1;
    case key_Left:
    case key_ShiftTab:
        sed_MoveGField(s, -4);
        return 1;
    case key_Right:
    case key_Tab:
        sed_MoveGField(s, -3);
        return 1;
    default:
        return 0;
    }
}

int spc_Move(Sed* s, int key) { return bedit_domove(s, key) == 1 ? 1 : 0; }

int spc_Move1(Sed* s, int key)
{
    if (key == key_Enter)
        return 0;
    if (key == key_45)
        return 1;
    if (key == key_SedEnd0) {
        end_with(s, 0);
        return 1;
    }
    return spc_Move(s, key);
}

int spc_Move1a(Sed* s, int key)
{
    if (key == key_Left || key == key_Right)
        return 0;
    return spc_Move1(s, key);
}

int spc_Move1b(Sed* s, int key)
{
    // Home and End are added to what the two functions below turn away, so these, Left, Right and
    // Enter all come back as 0 for the caller to handle.
    if (key == key_Home || key == key_End)
        return 0;
    return spc_Move1a(s, key);
}

int spc_ProtectAux(int key)
{
    if (key == key_MouseClick || key == key_Delete || key == key_Insert || key == key_PadPlus ||
        key == key_PadMinus || key == key_Backspace)
        return 1;
    int c = ascii(key);
    // Codes above 127 are accepted before isprint is asked, and zero, a key without a character,
    // is not accepted.
    return (c > 127 || (c > 0 && isprint(c))) ? 1 : 0;
}

int spc_ProtectAuxPullDown(int key)
{
    if (key == key_Left || key == key_Right || key == key_Up || key == key_Down || key == key_Home || key == key_End)
        return 1;
    return spc_ProtectAux(key);
}

int spc_Protect(Sed* s, int key)
{
    field_struct* f = s->currField;
    // A leading '!' in the field's name makes its editing keys count as used up. A field without a
    // name, or a menu without a name list, is not protected this way. This is separate from
    // FLD_PROTECTED, which keeps the moves from stopping at a field.
    const char* name = f && f->name >= 0 ? (s->menu->names ? oslist_GetSym(s->menu->names, f->name) : nullptr) : nullptr;
    return name && name[0] == '!' ? spc_ProtectAux(key) : 0;
}

static bool qualifies(Sed* s, int i, bool any)
{
    field_struct* f = s->GetField(i);
    // The any argument waives the visibility test but not the protection.
    return f && !(f->flags & FLD_PROTECTED) && (any || s->IsFieldVisible(i));
}

// Leave the current field and enter n; 22, or 0 when the leave was refused.
static int move_to(Sed* s, int n)
{
    if (!sed_LeaveField(s))
        return sed_Refused;
    sed_EnterTarget(s, n);
    return sed_Moved;
}

int sed_IncFieldEx(Sed* s, bool any)
{
    if (!sed_IsValid(s))
        pell_Fatal(PELL_INCFIELD);
    int last = s->menu->nfields - 1;
    if (s->fieldNo + 1 > last)
        return sed_Nothing;
    for (int i = s->fieldNo + 1; i <= last; i++)
        if (qualifies(s, i, any))
            return move_to(s, i);
    // Setting the same field again repaints it where needed and puts the cursor back. At the last
    // field the function has returned earlier, without this.
    sed_SetCurrField(s, s->fieldNo);
    return sed_Nothing;
}

int sed_DecFieldEx(Sed* s, bool any)
{
    if (!sed_IsValid(s))
        pell_Fatal(PELL_DECFIELD);
    if (s->fieldNo <= 0)
        return sed_Nothing;
    for (int i = s->fieldNo - 1; i >= 0; i--)
        if (qualifies(s, i, any))
            return move_to(s, i);
    sed_SetCurrField(s, s->fieldNo);
    return sed_Nothing;
}

int sed_GotoFirstFieldEx(Sed* s, bool any)
{
    if (!sed_IsValid(s))
        pell_Fatal(PELL_FIRSTFIELD);
    // The current field is not left out, so it can be the target and is then left and entered
    // again.
    for (int i = 0; i < s->menu->nfields; i++)
        if (qualifies(s, i, any))
            return move_to(s, i);
    return sed_Nothing;
}

int sed_GotoLastFieldEx(Sed* s, bool any)
{
    if (!sed_IsValid(s))
        pell_Fatal(PELL_LASTFIELD);
    for (int i = s->menu->nfields - 1; i >= 0; i--)
        if (qualifies(s, i, any))
            return move_to(s, i);
    return sed_Nothing;
}

int sed_IncField(Sed* s) { return sed_IncFieldEx(s, true); }
int sed_IncFieldVisible(Sed* s) { return sed_IncFieldEx(s, false); }
int sed_DecField(Sed* s) { return sed_DecFieldEx(s, true); }
int sed_DecFieldVisible(Sed* s) { return sed_DecFieldEx(s, false); }
int sed_GotoFirstField(Sed* s) { return sed_GotoFirstFieldEx(s, true); }
int sed_GotoFirstFieldVisible(Sed* s) { return sed_GotoFirstFieldEx(s, false); }
int sed_GotoLastField(Sed* s) { return sed_GotoLastFieldEx(s, true); }
int sed_GotoLastFieldVisible(Sed* s) { return sed_GotoLastFieldEx(s, false); }

static int form_rows(menu_struct* m)
{
    // The menu's sizes are recalculated before they are read, so the two row counts compared are
    // current.
    menu_RecalcSize(m);
    return m->rows > m->field_rows ? m->rows : m->field_rows;
}

static int form_cols(menu_struct* m)
{
    menu_RecalcSize(m);
    return m->width;
}

// One step of the following field, passing protected fields; -1 at the end.
static int step(Sed* s, int n, int (*next)(menu_struct*, int))
{
    int g = next(s->menu, n);
    while (g >= 0 && (s->GetField(g)->flags & FLD_PROTECTED))
        g = next(s->menu, g);
    return g;
}

// The field that follows the view to [lo, hi] (rows or columns by `pos`), stepping with `next`; the
// current one when none lands inside.
static int follow(Sed* s, int lo, int hi, int (*next)(menu_struct*, int), int (*pos)(const field_struct*))
{
    int cur = s->fieldNo;
    if (cur < 0)
        return -1;
    int g = cur;
    while (pos(s->GetField(g)) < lo || pos(s->GetField(g)) > hi) {
        int u = step(s, g, next);
        if (u < 0)
            return cur;
        g = u;
        int p = pos(s->GetField(g));
        bool forward = next == menu_GetFieldDown || next == menu_GetFieldRight;
        // A step that jumps over the view keeps the current field: with a view of rows 10 to 19, a
        // field at row 8 and the next at row 22, the answer is the field at row 8, although it is
        // then out of view.
        if (forward ? p > hi : p < lo)
            return cur;
    }
    return g;
}

static int row_of(const field_struct* f) { return f->row; }
static int col_of(const field_struct* f) { return f->col; }

// Leave (when the field changes), scroll by (rows, cols), enter the new field while running.
static int scroll_follow(Sed* s, int target, int rows, int cols)
{
    // A target of -1 or the current field means a plain scroll, with no leave and no enter.
    bool changed = target >= 0 && target != s->fieldNo;
    if (changed && !sed_LeaveField(s))
        return sed_Refused;
    s->_scroll(rows, cols, 1);
    if (changed) {
        sed_SetCurrField(s, target);
        if (s->sedFlags & SED_ACTIVE)
            sed_DoFieldFenter(s, s->fieldNo);
    }
    return sed_Moved;
}

int sed_PageUp(Sed* s)
{
    if (!sed_IsValid(s))
        pell_Fatal(PELL_PAGEUP);
    int h = sed_GetHeight(s);
    // The page is cut to the rows above the view, so the last step up lands on row 0.
    int c = h < s->yoffset ? h : s->yoffset;
    if (c < 1)
        return sed_Nothing;
    int target = s->fieldNo;
    if (target >= 0) {
        int cur = target, crow = s->GetField(cur)->row, prev = cur;
        while (s->GetField(target)->row > crow - c) {
            int u = step(s, target, menu_GetFieldUp);
            if (u < 0)
                break;
            prev = target;
            target = u;
        }
        // The walk may overshoot the new view. With height 10, yoffset 25 and fields at rows 30,
        // 26 and 12, the new view is 15 to 24: the walk stops at 12, falls back to 26, and as that
        // is below the view the field at 30 stays current.
        int top = s->yoffset - c, bottom = top + h - 1;
        if (s->GetField(target)->row < top)
            target = prev;
        if (s->GetField(target)->row > bottom)
            target = cur;
    }
    return scroll_follow(s, target, -c, 0);
}

int sed_PageDown(Sed* s)
{
    if (!sed_IsValid(s))
        pell_Fatal(PELL_PAGEDOWN);
    int h = sed_GetHeight(s);
    // These are the rows still below the view: 50 rows with height 20 and yoffset 25 leave 5, so
    // the last page is shorter.
    int room = form_rows(s->menu) - h - s->yoffset;
    int d = h < room ? h : room;
    if (d < 1)
        return sed_Nothing;
    int target = s->fieldNo;
    if (target >= 0) {
        int cur = target, crow = s->GetField(cur)->row, prev = cur;
        while (s->GetField(target)->row < crow + d) {
            int u = step(s, target, menu_GetFieldDown);
            if (u < 0)
                break;
            prev = target;
            target = u;
        }
        // The mirror of the check in sed_PageUp: back to the previous field when the walk went
        // past the new bottom, and to the starting field when that one lies above the new top.
        int top = s->yoffset + d, bottom = top + h - 1;
        if (s->GetField(target)->row > bottom)
            target = prev;
        if (s->GetField(target)->row < top)
            target = cur;
    }
    return scroll_follow(s, target, d, 0);
}

// A negative count becomes 0, so it cannot reverse the direction given by the sign.
static int limited(int n, int room) { return n < 0 ? 0 : n < room ? n : room; }

// One of the four scrolls by n: the axis, the direction and the step of the following field.
struct scroll_way {
    int pell;
    bool vertical;
    // 1 scrolls towards the end of the form and -1 towards its start; it also decides which side's
    // room limits the count.
    int sign;
    int (*next)(menu_struct*, int);
};

static int scroll_by(Sed* s, int n, const scroll_way& w)
{
    if (!sed_IsValid(s))
        pell_Fatal(w.pell);
    int vis = w.vertical ? sed_GetHeight(s) : sed_GetWidth(s);
    int off = w.vertical ? s->yoffset : s->xoffset;
    int extent = w.vertical ? form_rows(s->menu) : form_cols(s->menu);
    int room = w.sign > 0 ? extent - vis - off : off;
    if (room < 1)
        return sed_Nothing;
    int d = w.sign * limited(n, room);
    // The range is the view as it will be after the scroll, since the field has to be chosen
    // before the old one is left.
    int target = follow(s, off + d, off + d + vis - 1, w.next, w.vertical ? row_of : col_of);
    int r = scroll_follow(s, target, w.vertical ? d : 0, w.vertical ? 0 : d);
    if (r != sed_Moved)
        return r;
    // The text buffer follows when the view passed its last position.
    int now = w.vertical ? s->yoffset : s->xoffset, pos = w.vertical ? s->tbRow : s->tbCol;
    // The offset is read again after the scroll. Going down to yoffset 12 with the buffer at row 9
    // seeks row 12, the first visible; going up to a view of rows 3 to 12 with the buffer at row
    // 15 seeks row 12, the last.
    int edge = w.sign > 0 ? now : now + vis - 1;
    if (w.sign > 0 ? now > pos : pos > edge) {
        if (w.vertical)
            s->tbSeekHook(s, edge, s->tbCol);
        else
            s->tbSeekHook(s, s->tbRow, edge);
    }
    return r;
}

int sed_ScrollDown(Sed* s, int n) { return scroll_by(s, n, {PELL_SCROLL_DOWN, true, 1, menu_GetFieldDown}); }
int sed_ScrollUp(Sed* s, int n) { return scroll_by(s, n, {PELL_SCROLL_UP, true, -1, menu_GetFieldUp}); }
int sed_ScrollRight(Sed* s, int n) { return scroll_by(s, n, {PELL_SCROLL_RIGHT, false, 1, menu_GetFieldRight}); }
int sed_ScrollLeft(Sed* s, int n) { return scroll_by(s, n, {PELL_SCROLL_LEFT, false, -1, menu_GetFieldLeft}); }

int sedwin_MouseReq(void* editor, int request, void* delta, void*)
{
    if (request != 35)
        return 0;
    // The cast goes through Win because the pointer arrives as one; straight from void to Sed
    // would be wrong if the two addresses differed.
    Sed* s = static_cast<Sed*>(static_cast<Win*>(editor));
    const _opoint* d = (const _opoint*)delta;
    // The division drops partial steps towards zero: with a step of 16, a distance of -40 scrolls
    // up 2 rows and one of -15 does nothing. Rows and columns are handled separately, so a slanted
    // move scrolls both ways.
    int rows = d->y / s->GetVtScrollStep(), cols = d->x / s->GetFontWidth();
    if (rows > 0)
        sed_ScrollDown(s, rows);
    else if (rows < 0)
        sed_ScrollUp(s, -rows);
    if (cols > 0)
        sed_ScrollRight(s, cols);
    else if (cols < 0)
        sed_ScrollLeft(s, -cols);
    return 1;
}

void sedwin_MouseInit()
{
    sdwinreq_mousefptr = sedwin_MouseReq;
    bord_MouseInit();
}
