// Whole-character clipping of a text run, for the display's text slots.
#include "draw/font/clipstr.h"
#include "draw/font/ofont.h"

// Trims the run in place. The right cut is worked out from the unmoved x, and the cells dropped on
// the left then come off that count, so a cell crossing an edge is kept whole.
int opbox_clipstrout(const _opbox* box, int* x, int* y, int* count, const ofont_struct* font)
{
    int cw = ofont_CellWidth(font), ch = ofont_CellHeight(font);
    if (cw < 1 || *count < 1) {
        *count = 0;
        return 0;
    }
    long long end = *x + static_cast<long long>(*count) * cw;
    if (end <= box->xmin || *x >= box->xmax || *y <= box->ymin || *y - ch >= box->ymax) {
        *count = 0;
        return 0;
    }
    if (end - cw >= box->xmax)
        *count = (box->xmax - *x + cw - 1) / cw;
    if (*x + cw > box->xmin)
        return 0;
    // With xmin 10, x 0 and cells 4 wide, skip is 2 and x becomes 8.
    int skip = (box->xmin - *x) / cw;
    *count -= skip;
    *x += skip * cw;
    return skip;
}
