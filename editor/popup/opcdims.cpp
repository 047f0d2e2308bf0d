// Sizing and placing a pop-up editor after its record, its contents and the display.
#include <string.h>
#include "display/disp.h"
#include "editor/popup/opc.h"
#include "editor/sed/sed.h"
#include "editor/ted/ted.h"
#include "window/border/bdcua.h"
#include "window/win/dispwin.h"
#include "window/win/winmove.h"

namespace {

// Border classes sized apart: their title comes after the size.
enum { BORDER_LATE_TITLE = 509, BORDER_LATE_TITLED = 510 };

int border_class(const Sed* s) { return s->GetBorder() ? s->GetBorder()->GetID() : 0; }
// Pixels the border adds to the width. Titles and scroll bars can change it, so it is measured
// again after each is set.
int frame_w(const Sed* s) { return (int)s->BordGetPixWidth() - (int)s->GetPixWidth(); }
int frame_h(const Sed* s) { return (int)s->BordGetPixHeight() - (int)s->GetPixHeight(); }
// Fields can lie below the last text row, so the larger extent counts.
int form_rows(const menu_struct* m) { return m->rows > m->field_rows ? m->rows : m->field_rows; }

void set_title(Sed* s, const char* title, int flags)
{
    s->BordSetTitle(title);
    if (flags & OPC_FIT)
        bord_SetFeature(s, s->BordGetFeature() | BDF_TITLE);
}

// One axis: centre a negative start, move into the display with OPC_FIT, cut the size to it.
void place_axis(int* at, int* size, int limit, int frame, bool cut, int flags)
{
    // With a limit of 480 and a size of 100 a negative start becomes 190; a size over the limit
    // starts at 0.
    if (*at < 0) {
        *at = (limit - *size) / 2;
        if (*at < 0)
            *at = 0;
    }
    // Moves back only as far as needed: start 420 with size 100 and limit 480 becomes 380.
    if (*at + *size > limit && (flags & OPC_FIT)) {
        *at = limit - *size;
        if (*at < 0)
            *at = 0;
    }
    // At least one pixel stays inside the border: limit 480, start 470 and frame 16 leave 10, so
    // the size becomes 17.
    if (*at + *size > limit && (cut || (flags & OPC_FIT)) && *at < limit)
        *size = limit - *at > frame + 1 ? limit - *at : frame + 1;
}

}  // namespace

void opc_SetDims(opcstruct_tag* p, const char* title, Sed* s, int flags)
{
    if (!p)
        p = &popparms;
    menu_struct* m = s->GetMenu();
    int cw = s->GetFontWidth(), ch = s->GetFontHeight();
    int H = disp_GetRestrictedPixHeight(), W = disp_GetRestrictedPixWidth();
    int bw = frame_w(s), bh = frame_h(s);
    int w = p->width, h = p->height, y = p->top, x = p->left;
    int tlen = title ? (int)strlen(title) : 0;

    if (flags & OPC_WRAP) {
        int px = w >= 1 ? w - bw : (x > 0 && x < W) ? W - x : m->width * cw;
        int cols = px / cw, most = (W - bw) / cw;
        // Caps the columns to what the display holds inside the border: 640 pixels, a border of 16
        // and 8-pixel cells allow 78.
        if (cols > most)
            cols = most;
        ted_reset(s, cols > 0 ? cols : 1, 0);  // at least one column to wrap into
        // Wrapping changes the form's extent, which the sizes below are computed from.
        m->flags |= MENU_STALE;
        menu_RecalcSize(m);
        if (flags & OPC_WRAPWIDTH)
            w = bw + px;
    }
    // Noted before w is filled from the contents, but after wrapping, so a width taken from
    // wrapping counts as given.
    bool cut_w = w < 0;
    int cls = border_class(s);
    if (title && cls != BORDER_LATE_TITLE && cls != BORDER_LATE_TITLED) {
        set_title(s, title, flags);
        bw = frame_w(s), bh = frame_h(s);
    }
    if (w < 0)
        w = bw + m->width * cw;
    if (h < 0)
        h = form_rows(m) * ch + bh;
    // Scroll bars added at the end of the first pass enlarge the window, so a second pass places
    // and cuts it again.
    for (int pass = 0; pass < 2; pass++) {
        // A 10-character title needs 11 columns; with fewer the window gets 12.
        if (title && (w - bw) / cw < tlen + 1)
            w = (tlen + 2) * cw + bw;
        place_axis(&y, &h, H, bh, p->height < 0, flags);
        place_axis(&x, &w, W, bw, cut_w, flags);
        if (pass || !(flags & OPC_FIT))
            break;
        if ((w - bw) / cw < m->width) {
            bord_SetFeature(s, s->BordGetFeature() | BDF_HZBAR);
            int nbh = frame_h(s);
            // Grows the outer height by what the bar takes, so the inner height used in the row
            // test stays the same.
            h += nbh - bh;
            bh = nbh;
        }
        if ((h - bh) / ch < form_rows(m)) {
            bord_SetFeature(s, s->BordGetFeature() | BDF_VTBAR);
            int nbw = frame_w(s);
            w += nbw - bw;
            bw = nbw;
        }
    }
    bord_SetPixPosition(s, x, y);
    // w and h include the border while the window takes its inner size, held at 0 so the unsigned
    // cast cannot wrap.
    if (!(flags & OPC_PLACEONLY))
        win_SetPixSize(s, (unsigned)(w > bw ? w - bw : 0), (unsigned)(h > bh ? h - bh : 0));

    if (cls == BORDER_LATE_TITLE || (cls == BORDER_LATE_TITLED && title))
        set_title(s, title, flags);
    int step = s->GetVtScrollStep();
    if (!(flags & OPC_PLACEONLY) && p->height < 0) {
        // The frame is measured again because a late title may have changed it. The height is only
        // raised here, never lowered.
        int most = (H - frame_h(s)) / step, want = form_rows(m) < most ? form_rows(m) : most;
        if (want > sed_GetHeight(s))
            sed_SetHeight(s, want);
    }
    if (p->top < 0)
        opc_CentreRows(s);
}

void opc_CentreRows(Sed* s)
{
    // Counts in whole rows: 25 display rows and a 7-row window give row 9, and a window taller
    // than the display goes to row 0.
    int row = (disp_GetRestrictedHeight(s) - (int)s->BordGetPixHeight() / s->GetVtScrollStep()) / 2;
    bord_SetPosition(s, row > 0 ? row : 0, s->pixboxp()->xmin / s->GetFontWidth());
}
