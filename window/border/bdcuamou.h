// The border mouse: CUA request handler, hit test, move/resize and press loops, default handler.
#pragma once
#include "window/border/bdcuag.h"

enum {
    key_SysButton = 0x460018,
    key_SysButtonDbl = 0x460019,
};

void bord_MouseInit();
int bdreq_cuamouse(void* border, int request, void* mev, void* extra);
int bord_cuamou(Bdcua* bd, _mev* mev, unsigned long features, unsigned char elevmin);
int bdcuamou_Scroll(Win* w, unsigned key, _opoint* step, _olbox* contents);
void bdcuamou_Drag(Win* w, _mev* mev, _border_element e, unsigned long features);
void bdcuamou_Snap(Win* w, int* pos, int* size);
int bdcuamou_Track(Win* w, _mev* mev, _opoint* step, int grab, int wait, _barloc* loc, _border_element e,
                   unsigned long features);
int bord_DefaultMouseReq(void* border, int request, void* mev, void* extra);
int opcoord_CellFloor(int x, const ofont_struct* font);
// Bar hit along one axis: p the pointer, [a, b) the trough, arrows of `arrow` pixels, the elevator from the
// per-mille start and end (at least m long); first the element of the first arrow; loc gets the elevator.
_border_element bdcuamou_BarHit(int p, int a, int b, int arrow, int s, int e, int m, int first, _barloc* loc);
// The pointer shape of an element, or null.
const _mouseshape* bdcua_ElementShape(_border_element e);
