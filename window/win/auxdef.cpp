// Default aux handlers: key answers, the key loop of Go, the user window's name tiling.
#include "window/win/auxdef.h"
#include "display/input/kb.h"
#include "display/input/keys.h"
#include "window/wm/wmstate.h"

// Both handlers answer GetID themselves, the user one also tiles text for Paint and Shadow, and
// other messages go to common_answer, whose -1 for an unhandled message they turn into 1. Go runs
// a loop that hands each key to the object's current aux handler as auxmsg_Key until that returns
// KEY_ENDLOOP.
enum { KEY_ENDLOOP = 0x00FF0001 };

void aux_Chime()
{
    if (!dig_table.hSound)
        return;
    dig_table.hSound(10000, 2);
    dig_table.hSound(20000, 2);
    dig_table.hSound(30000, 2);
}

// Key loop and key answers shared by both handlers; -1 for other messages.
static int common_answer(Common* obj, int msg, void* in, void* out)
{
    if (msg == auxmsg_Go) {
        auxfunc h = obj ? obj->GetAux() : nullptr;
        if (!h)
            return 1;  // nobody could ever end the loop
        for (;;) {
            int key = kb_Read();
            int result = 0;
            // The return value only decides whether the loop stops; the answer of Go is what the
            // handler left in result: KEY_ENDLOOP after key_Esc, the key itself after key_Quit.
            if (h(obj, auxmsg_Key, &key, &result) == KEY_ENDLOOP)
                return result;
            // Handling the key may have changed the aux handler, so it is fetched again; with none
            // left the loop ends with 1.
            h = obj->GetAux();
            if (!h)
                return 1;
        }
    }
    if (msg == auxmsg_Key) {
        int key = *(const int*)in;
        int* cell = (int*)out;
        switch (key) {
        case key_Esc:
        case 0x00460009:
            if (cell)
                *cell = KEY_ENDLOOP;
            return KEY_ENDLOOP;
        case key_Quit:
        case 0x00460064:
            if (cell)
                *cell = key;
            return KEY_ENDLOOP;
        case key_Enter:
        case key_MouseClick:
        case 0x0046000A:
            aux_Chime();
            return 0;
        default:
            return 1;
        }
    }
    return -1;
}

int aux_WinDefault(Common* obj, int msg, void* in, void* out)
{
    if (msg == auxmsg_GetID)
        return OBJID_WIN;
    int r = common_answer(obj, msg, in, out);
    return r == -1 ? 1 : r;
}

int aux_UserDefault(Win* w, int msg, void* in, void* out)
{
    if (msg == auxmsg_GetID)
        return OBJID_USERWIN;
    if ((msg == auxmsg_Paint || msg == auxmsg_Shadow) && w && dig_table.dPlotAttr) {
        _ptd* p = (_ptd*)in;
        unsigned char a = msg == auxmsg_Paint ? w->GetAttr() : w->GetShadowAttr();
        // One step is the length of the 10-character text: with a font width of 8 and an Xmax of
        // 200, tiles start at x 0, 80 and 160.
        int fh = w->GetFontHeight(), step = 10 * w->GetFontWidth();
        for (int y = 0; y < w->GetYmax(); y += fh)
            for (int x = 0; x < w->GetXmax(); x += step)
                dig_table.dPlotAttr(p, x, y, "UserWin * ", 0, a, 10, (int)0x80000000);
        return 1;
    }
    int r = common_answer(w, msg, in, out);
    return r == -1 ? 1 : r;
}

int aux_UserDefault(Common* obj, int msg, void* in, void* out)
{
    return aux_UserDefault(static_cast<Win*>(obj), msg, in, out);
}
