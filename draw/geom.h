// Pixel and character-cell boxes, points, clip codes and the kit's rectangle records.
#pragma once
#include <stdint.h>

struct ofont_struct;
class Win;

// Pixel box, half-open: xmin <= x < xmax, ymin <= y < ymax.
struct _opbox {
    int xmin, xmax, ymin, ymax;
};

// Character-cell box, inclusive on both ends.
struct _ocbox {
    int leftcol, rightcol, toprow, botrow;
};

struct _opoint {
    int x, y;
};

// Paint descriptor: the window, the box to paint (window-relative), painter data.
struct _ptd {
    Win* win;
    _opbox* box;
    void* data;
};

// Graphics-kit records.
struct _rect {
    int16_t Xmin, Ymin, Xmax, Ymax;
};
struct _point {
    int16_t X, Y;
};
struct rpoint {
    double x, y;
};

// Clip codes: sides at which a coordinate was moved (or lay on the bound).
enum {
    OCLIP_RIGHT = 1,
    OCLIP_TOP = 2,
    OCLIP_LEFT = 4,
    OCLIP_BOTTOM = 8,
    OCLIP_INSIDE = 0x10
};

int opbox_empty(const _opbox* b);
unsigned _box_GetWidth(const _opbox* b);
unsigned _box_GetHeight(const _opbox* b);
_opbox* _box_copy(_opbox* dst, const _opbox* src);
_opbox* _box_trans(_opbox* b, int dx, int dy);
int _box_equal(const _opbox* a, const _opbox* b);
bool opoint_InOpbox(const _opbox* b, int x, int y);
// True when the two boxes share at least one pixel.
bool opbox_meets(const _opbox* a, const _opbox* b);

void opbox_uncover(const _opbox* a, _opbox* b);
int opbox_ScrollVtIn(_opbox* b, int n);
int opbox_ScrollHzIn(_opbox* b, int n);
int ocbox_ScrollVtIn(_ocbox* b, int n);
int ocbox_ScrollHzIn(_ocbox* b, int n);

int opcoord_GetXCol(int x, const ofont_struct* font);
int opcoord_GetYRow(int y, const ofont_struct* font);
void opcoord_GridRound(int* x, int* y, const ofont_struct* font);
void opbox_charcoords(const _opbox* b, const ofont_struct* font, _ocbox* out);
void ocbox_pixcoords(const _ocbox* c, const ofont_struct* font, _opbox* out);

unsigned opbox_clipbox(const _opbox* clip, _opbox* box);
unsigned opwh_clipbox(unsigned w, unsigned h, _opbox* box);
unsigned opbox_clippoint(const _opbox* b, int* x, int* y);
unsigned opwh_clippoint(unsigned w, unsigned h, int* x, int* y);
unsigned ocbox_clippos(const _ocbox* c, int* row, int* col);

void opbox_2_Rect(const _opbox* b, _rect* r);
int InceptRectN(const _rect* clip, const _rect* r, _rect* out);
void centro_Rect(_point* p, const _rect* r);
void centro_RectR(rpoint* p, const _rect* r);
