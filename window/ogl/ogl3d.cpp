// 3-D frames, boxes, text boxes, corner pieces and arrow buttons drawn through the vector layer.
#include <initializer_list>
#include "window/ogl/ogl3d.h"
#include "window/ogl/oglpicture.h"

namespace {
_ogl& O() { return ogl_state; }

// Saves the drawing state the painters change and puts it back on destruction.
struct StateKeep {
    // The paint descriptor, font and alignment are not kept here; code that changes those must
    // restore them itself.
    uint32_t pen, back;
    uint8_t fill, style, mode, flags;
    uint16_t width;
    StateKeep()
        : pen(O().penColor), back(O().backColor), fill(O().fillStyle), style(O().lineStyle), mode(O().penMode),
          flags(O().flags), width(O().penWidth)
    {
    }
    ~StateKeep()
    {
        O().penColor = pen;
        O().backColor = back;
        O().fillStyle = fill;
        O().lineStyle = style;
        O().penMode = mode;
        O().penWidth = width;
        O().flags = flags;
    }
};

void plain_pen()
{
    O().penWidth = 1;
    O().lineStyle = 0;
    O().penMode = 0;
}

void line(int x0, int y0, int x1, int y1, uint32_t pv)
{
    _opoint p[2] = {{x0, y0}, {x1, y1}};
    O().penColor = pv;
    O().DrawLine(p);
}

void face_fill(_opbox* b, _colorset* s)
{
    // Color 0 is the face; color 4 becomes the background colour for patterned fill styles.
    O().penColor = s->color[0].pixval;
    O().fillStyle = s->fillstyle;
    O().backColor = s->color[4].pixval;
    O().FillRect(b);
}

void ring(const _opbox& b, uint32_t u, uint32_t d)
{
    // For a box of 0 to 10 both ways the lines lie on 0 and 9, as the maximum is exclusive. The d
    // lines come last, so they win at the top right and bottom left corners, where both colours
    // meet.
    line(b.xmin, b.ymin, b.xmax - 1, b.ymin, u);
    line(b.xmin, b.ymin + 1, b.xmin, b.ymax - 1, u);
    line(b.xmin, b.ymax - 1, b.xmax - 1, b.ymax - 1, d);
    line(b.xmax - 1, b.ymin, b.xmax - 1, b.ymax, d);
}

// While it lives, drawing is cut to the box as well as to the paint box: nothing of a piece drawn
// in it lands outside, whatever its size.
struct BoxClip {
    // The global descriptor points into this object while it lives, so it must stay where it was
    // built, and nested clips must end in reverse order.
    _ptd* saved;
    _ptd local;
    _opbox cut;
    explicit BoxClip(const _opbox& b) : saved(O().ptd), local{}, cut(b)
    {
        // In frame units the box cannot be compared with the pixel paint box, so no cut is made.
        if (O().flags & 4)
            return;
        if (saved && saved->box)
            opbox_clipbox(saved->box, &cut);
        local = {saved ? saved->win : nullptr, &cut, saved ? saved->data : nullptr};
        O().ptd = &local;
    }
    ~BoxClip() { O().ptd = saved; }
};

// One key is shared by the painters here and begun anew by start. A painter may call another that
// restarts it, so its contents mean nothing after a picture has been painted.
ogl_PictureKey picture_key;
}  // namespace

// A negative k grows the box. Too large a k turns it inside out: a height of 0 to 10 with k 6
// gives 6 to 4, so callers that draw rings test for an empty result.
_opbox ogl_Inset(const _opbox& b, int k) { return {b.xmin + k, b.xmax - k, b.ymin + k, b.ymax - k}; }

// Answers 1 if the box lies wholly in the paint box, -1 if it lies wholly outside and 0 if it is
// cut or there is no paint box. Against 0 to 100 both ways, 20 to 30 gives 1, 90 to 110 gives 0
// and 120 to 130 gives -1.
int ogl_AgainstPaint(const _opbox* b)
{
    const _opbox* p = O().ptd ? O().ptd->box : nullptr;
    if (!p)
        return 0;
    _opbox t = *b;
    if (!opbox_clipbox(p, &t) || opbox_empty(&t))
        return -1;
    if (b->xmin >= p->xmin && b->xmax <= p->xmax && b->ymin >= p->ymin && b->ymax <= p->ymax)
        return 1;
    return 0;
}

void ogl_Draw3dFrame(_opbox* box, _colorset* set, unsigned width, int raised)
{
    if (width == 0 || !set)
        return;
    StateKeep keep;
    plain_pen();
    // Raised pieces have color 3 at the top and left and color 4 at the bottom and right; sunken
    // ones swap the two.
    uint32_t u = set->color[raised ? 3 : 4].pixval, d = set->color[raised ? 4 : 3].pixval;
    // No ring is drawn whose box is empty: a frame wider than its box stops at the middle.
    for (unsigned k = 0; k < width; k++) {
        // Each ring is one pixel further in. In a box 5 high with width 4, rings of height 5, 3
        // and 1 are drawn; the fourth would run from 3 to 2, and the loop ends.
        _opbox r = ogl_Inset(*box, (int)k);
        if (opbox_empty(&r))
            break;
        ring(r, u, d);
    }
}

namespace {
void box_3d(_opbox* box, _colorset* set, unsigned width, int raised)
{
    ogl_Draw3dFrame(box, set, width, raised);
    StateKeep keep;
    _opbox in = ogl_Inset(*box, (int)width);
    face_fill(&in, set);
}
}  // namespace

void ogl_Paint3dBox(_opbox* box, _colorset* set, unsigned width, int raised)
{
    if (!set)
        return;
    // A solid box drawn replacing is kept as a picture of its size, colours and frame.
    if (set->fillstyle != 0 || O().penMode != 0) {
        box_3d(box, set, width, raised);
        return;
    }
    // The letter keeps kinds of picture apart that otherwise have the same size, colours and
    // numbers.
    picture_key.start('B', *box, set);
    picture_key.add(width);
    // Reduced to 1 or 0, so that different nonzero values of raised share one picture.
    picture_key.add(raised ? 1 : 0);
    ogl_Picture(*box, picture_key, [&] { box_3d(box, set, width, raised); });
}

void ogl_PaintFramedBox(_opbox* box, ogl_boxpainter painter, void* data, _colorset* set, unsigned width,
                        int raised)
{
    _opbox b = *box;
    bool frame = (O().flags & 4) != 0;
    if (frame) {
        Win* w = O().ptd ? O().ptd->win : nullptr;
        opbox_FrameToPix(w ? w->GetPixWidth() : 0, w ? w->GetPixHeight() : 0, &O().frame, box, &b);
        // From here on b is in pixels, so the frame bit must be off while the parts are drawn; it
        // is set again at the end for the caller.
        O().flags &= ~4;
    }
    if (!painter) {
        ogl_Paint3dBox(&b, set, width, raised);
    } else {
        ogl_Draw3dFrame(&b, set, width, raised);
        // The painter gets only the area inside the frame and is responsible for filling it.
        _opbox in = ogl_Inset(b, (int)width);
        painter(data, &in, set);
    }
    if (frame)
        O().flags |= 4;
}

namespace {
template <class C>
void text_box(_opbox* box, const C* text, _colorset* set, unsigned width, int raised,
              void (*draw)(_opbox*, const C*))
{
    // The box is painted even when there is no text, so a null text gives an empty box.
    ogl_Paint3dBox(box, set, width, raised);
    if (!text || !set)
        return;
    StateKeep keep;
    _opbox in = ogl_Inset(*box, (int)width);
    O().penColor = set->color[1].pixval;
    draw(&in, text);
}

// A solid text box drawn replacing is kept as a picture of its size, colours, font, alignment and text.
template <class C>
void kept_text_box(_opbox* box, const C* text, _colorset* set, unsigned width, int raised,
                   void (*draw)(_opbox*, const C*))
{
    if (!set || set->fillstyle != 0 || O().penMode != 0) {
        text_box(box, text, set, width, raised, draw);
        return;
    }
    picture_key.start(sizeof(C) == 1 ? 'T' : 'W', *box, set);
    picture_key.add(width);
    picture_key.add(raised ? 1 : 0);
    // Both alignments share one number: alignH 2 with alignV 1 gives 0x201.
    picture_key.add((uint32_t)O().alignH << 8 | O().alignV);
    const ofont_struct* f = O().font;
    // The address alone does not identify a font, as it is cut to 32 bits and may be reused after
    // a font is closed. The index and description are therefore added as well.
    picture_key.add((uint32_t)(uintptr_t)f);
    if (f) {
        const _fontdesc& d = f->desc;
        for (uint32_t v : {(uint32_t)f->index, (uint32_t)d.width, (uint32_t)d.height, d.style, d.slant, d.flags})
            picture_key.add(v);
    }
    picture_key.add_text(text);
    ogl_Picture(*box, picture_key, [&] { text_box(box, text, set, width, raised, draw); });
}
void draw_text(_opbox* b, const char* t) { O().DrawBoxText(b, t); }
void draw_textw(_opbox* b, const wchar_t* t) { O().DrawBoxTextW(b, t); }
}  // namespace

void ogl_PaintTextBox(_opbox* box, const char* text, _colorset* set, unsigned width, int raised)
{
    kept_text_box(box, text, set, width, raised, draw_text);
}

void ogl_PaintTextBoxW(_opbox* box, const wchar_t* text, _colorset* set, unsigned width, int raised)
{
    kept_text_box(box, text, set, width, raised, draw_textw);
}

namespace {
// Declared ahead because the two functions call each other: corner_3d draws one ring and hands the
// next back to ogl_Paint3dCorner.
void corner_3d(_opbox* box, int w, char corner, _colorset* set, int rings, int raised);
}

void ogl_Paint3dCorner(_opbox* box, int w, char corner, _colorset* set, int rings, int raised)
{
    // An arm of 0 or less is no arm: nothing of the piece is left. Nor of an empty box.
    if (!set || rings <= 0 || w <= 0 || opbox_empty(box))
        return;
    // The pen mode needs no test here, unlike for boxes: corner_3d sets it to 0 before drawing.
    if (set->fillstyle != 0) {
        corner_3d(box, w, corner, set, rings, raised);
        return;
    }
    picture_key.start('C', *box, set);
    for (int v : {w, (int)corner, rings, raised ? 1 : 0})
        picture_key.add((uint32_t)v);
    ogl_Picture(*box, picture_key, [&] { corner_3d(box, w, corner, set, rings, raised); });
}

namespace {
// Draws an L-shaped piece with arms w thick along two sides of the box: '1' top and left, '2' top
// and right, '3' right and bottom, other letters left and bottom. One ring is drawn per call; the
// innermost call fills the face.
void corner_3d(_opbox* box, int w, char corner, _colorset* set, int rings, int raised)
{
    StateKeep keep;
    if (O().flags & 1) {
        int where = ogl_AgainstPaint(box);
        if (where < 0)
            return;
        // A piece wholly inside the paint box has bit 1 switched off for its own lines; StateKeep
        // brings the bit back.
        if (where > 0)
            O().flags &= ~1;
    }
    // An arm wider than the box is as wide as the box.
    int bw = box->xmax - box->xmin, bh = box->ymax - box->ymin;
    if (w > bw)
        w = bw;
    // With both limits applied, an arm of 20 in a box 30 by 12 becomes 12.
    if (w > bh)
        w = bh;
    BoxClip cut(*box);
    plain_pen();
    uint32_t u = set->color[raised ? 3 : 4].pixval, d = set->color[raised ? 4 : 3].pixval;
    int x0 = box->xmin, x1 = box->xmax, y0 = box->ymin, y1 = box->ymax;
    // The face is filled as two rectangles, one for each arm; the cases below trim both from the
    // inset box.
    _opbox in = ogl_Inset(*box, 1), second = in;
    bool last = rings - 1 <= 0 || w - 2 <= 0 || opbox_empty(&in);
    // Outer edges: top, right, bottom, left as {x0, y0, x1, y1}.
    int top[4] = {x0, y0, x1 - 1, y0}, right[4] = {x1 - 1, y0, x1 - 1, y1};
    int bottom[4] = {x0, y1 - 1, x1 - 1, y1 - 1}, left[4] = {x0, y0 + 1, x0, y1 - 1};
    int H[4], V[4];
    uint32_t hc, vc;
    switch (corner) {
    case '1':
        // For a box of 0 to 20 both ways and w 6, the right edge stops at y 6 and the bottom edge
        // at x 5. H runs along y 5 from x 5 to 19, and V down x 5 from y 6 to 20. The face is 1 to
        // 19 by 1 to 5, plus 1 to 5 by 5 to 19.
        right[3] = y0 + w;
        bottom[2] = x0 + w - 1;
        H[0] = x0 + w - 1, H[1] = y0 + w - 1, H[2] = x1 - 1, H[3] = y0 + w - 1;
        V[0] = x0 + w - 1, V[1] = y0 + w, V[2] = x0 + w - 1, V[3] = y1;
        in.ymax = y0 + w - 1;
        second.xmax = x0 + w - 1, second.ymin = y0 + w - 1;
        // The notch edges are coloured by the side they face: downward or rightward edges take d,
        // upward or leftward edges take u.
        hc = d, vc = d;
        break;
    case '2':
        left[3] = y0 + w - 1;
        bottom[0] = x1 - w;
        H[0] = x0, H[1] = y0 + w - 1, H[2] = x1 - w, H[3] = y0 + w - 1;
        V[0] = x1 - w, V[1] = y0 + w - 1, V[2] = x1 - w, V[3] = y1 - 1;
        in.ymax = y0 + w - 1;
        second.xmin = x1 - w + 1, second.ymin = y0 + w - 1;
        hc = d, vc = u;
        break;
    case '3':
        top[0] = x1 - w;
        left[1] = y1 - w + 1;
        H[0] = x0, H[1] = y1 - w, H[2] = x1 - w, H[3] = y1 - w;
        V[0] = x1 - w, V[1] = y0 + 1, V[2] = x1 - w, V[3] = y1 - w + 1;
        // Here the two face rectangles overlap in the bottom right corner; both are filled alike,
        // so the order does not matter.
        in.xmin = x1 - w + 1;
        second.ymin = y1 - w + 1;
        hc = u, vc = u;
        break;
    default:  // '4'
        top[2] = x0 + w - 1;
        right[1] = y1 - w;
        H[0] = x0 + w, H[1] = y1 - w, H[2] = x1 - 1, H[3] = y1 - w;
        V[0] = x0 + w - 1, V[1] = y0, V[2] = x0 + w - 1, V[3] = y1 - w + 1;
        in.xmax = x0 + w - 1, in.ymax = y1 - w + 1;
        second.ymin = y1 - w + 1;
        hc = u, vc = d;
        break;
    }
    line(top[0], top[1], top[2], top[3], u);
    line(left[0], left[1], left[2], left[3], u);
    line(right[0], right[1], right[2], right[3], d);
    line(bottom[0], bottom[1], bottom[2], bottom[3], d);
    line(H[0], H[1], H[2], H[3], hc);
    line(V[0], V[1], V[2], V[3], vc);
    if (!last) {
        _opbox next = ogl_Inset(*box, 1);
        // The inner ring makes its own test against the paint box, so it gets the flags as they
        // were on entry.
        O().flags = keep.flags;
        // The arm loses a pixel on both sides, hence w - 2. With w 8 and 3 rings the calls have
        // arms 8, 6 and 4, and the last one fills the face.
        ogl_Paint3dCorner(&next, w - 2, corner, set, rings - 1, raised);
    } else {
        face_fill(&in, set);
        face_fill(&second, set);
    }
}
}  // namespace

// Turns points of an upward shape to the wanted direction in place. Each mapping is its own
// inverse, which lets canon use the same one to bring the box into upward coordinates. Letters
// other than d, l and r leave the points unchanged.
void ogl_OrientPoints(_opoint* p, int n, char dir)
{
    for (int i = 0; i < n; i++) {
        int x = p[i].x, y = p[i].y;
        switch (dir) {
        case 'd':
            p[i] = {x, -y};
            break;
        case 'l':
            p[i] = {y, x};
            break;
        case 'r':
            p[i] = {-y, -x};
            break;
        default:
            break;
        }
    }
}

namespace {
struct Canon {
    // X and Y are the corner on the tip's side, L the length along the base and A the distance
    // from tip to base.
    int X, Y, L, A;
    char dir;
};

Canon canon(const _opbox* b, char dir)
{
    switch (dir) {
    case 'd':
        return {b->xmin, -b->ymax, b->xmax - b->xmin, b->ymax - b->ymin, 'd'};
    case 'l':
        return {b->ymin, b->xmin, b->ymax - b->ymin, b->xmax - b->xmin, 'l'};
    case 'r':
        // A box of x 10 to 20 and y 40 to 60 gives X -60, Y -20, L 20 and A 10. The tip (-50, -20)
        // then turns back into (20, 50), the middle of the right edge.
        return {-b->ymax, -b->xmax, b->ymax - b->ymin, b->xmax - b->xmin, 'r'};
    default:
        return {b->xmin, b->ymin, b->xmax - b->xmin, b->ymax - b->ymin, 'u'};
    }
}

void poly(std::initializer_list<_opoint> pts, char dir)
{
    // There is room for 8 points, the most a caller may pass.
    _opoint p[8];
    int n = 0;
    for (const _opoint& q : pts)
        p[n++] = q;
    ogl_OrientPoints(p, n, dir);
    O().PolyFill(p, (unsigned)n);
}

void oline(_opoint a, _opoint b, char dir, uint32_t pv)
{
    _opoint p[2] = {a, b};
    ogl_OrientPoints(p, 2, dir);
    O().penColor = pv;
    O().DrawLine(p);
}
}  // namespace

namespace {
void arrow_button(_opbox* box, const Canon& c, _colorset* set, int raised)
{
    StateKeep keep;
    // Oriented down, left or right, the shape reaches a pixel past the box: the box cuts it.
    BoxClip cut(*box);
    plain_pen();
    // Held-back fills in these rows are painted first, before the several drawings that make up
    // the button.
    ogl_BatchClearUnder(box);
    char d = c.dir;
    // P and Q are the ends of the base and T is the tip: a 16 by 16 box at 0 gives (1, 14), (15,
    // 14) and (8, 0).
    _opoint P = {c.X + 1, c.Y + c.A - 2}, T = {c.X + c.L / 2, c.Y}, Q = {c.X + c.L - 1, c.Y + c.A - 2};
    // Background.
    O().penColor = set->color[1].pixval;
    O().fillStyle = 0;
    // Two triangles cover the area outside the slopes; the lines after them cover the strip below
    // the base and the slope ends.
    poly({{c.X, c.Y}, {T.x - 1, c.Y}, {c.X, P.y}}, d);
    poly({{c.X + c.L, c.Y}, {c.X + c.L, Q.y}, {T.x + 1, c.Y}}, d);
    uint32_t bg = set->color[1].pixval;
    oline({P.x, P.y + 1}, {Q.x, Q.y + 2}, d, bg);
    oline(P, {P.x - 1, P.y + 2}, d, bg);
    oline(Q, {Q.x + 1, Q.y + 2}, d, bg);
    // Face.
    int k = (c.L / 4 + c.A) / (c.L / 2);
    O().penColor = set->color[0].pixval;
    O().fillStyle = set->fillstyle;
    O().backColor = set->color[4].pixval;
    // k is the slope's rows per column, rounded: L 16 and A 16 give (4 + 16) / 8 = 2. The face
    // starts that far below the tip, at (8, 2), leaving room for the edges. L must be at least 2
    // or the division has a zero divisor.
    poly({{P.x + 1, P.y}, {T.x, T.y + k}, {Q.x - 1, Q.y}}, d);
    O().fillStyle = 0;
    // Edges: left slope, right slope, base.
    uint32_t light = set->color[raised ? 3 : 4].pixval, dark = set->color[raised ? 4 : 3].pixval;
    uint32_t first = light, second = dark, base = dark;
    // The light colour belongs to edges that end up at the top or left after turning: the base of
    // a downward or rightward arrow. Turning right also puts the first slope at the bottom, so the
    // slopes swap colours.
    if (d == 'd' || d == 'r')
        base = light;
    if (d == 'r')
        first = dark, second = light;
    oline(P, T, d, first);
    oline(T, Q, d, second);
    oline(P, {Q.x, Q.y + 1}, d, base);
}

}  // namespace

void ogl_PaintArrowButton(_opbox* box, char direction, _colorset* set, int raised)
{
    if (!set)
        return;
    Canon c = canon(box, direction);
    // A base under 2 pixels has no arrow to draw.
    if (c.L < 2 || c.A < 1)
        return;
    // A patterned face depends on where it lies: drawn each time.
    if (set->fillstyle != 0) {
        arrow_button(box, c, set, raised);
        return;
    }
    // The letter is shifted up a byte, so these keys start at 0x6400 or more and cannot meet the
    // single-letter kinds used above. Unknown directions have become 'u' in canon and share its
    // picture.
    picture_key.start((uint32_t)c.dir << 8 | (raised ? 1 : 0), *box, set);
    ogl_Picture(*box, picture_key, [&] { arrow_button(box, c, set, raised); });
}

void ogl_PaintArrow(_opbox* box, char direction, unsigned background, unsigned arrow, int)
{
    if (opbox_empty(box))
        return;
    StateKeep keep;
    // A box of a pixel or two leaves the triangle's edge rules no room: the box cuts it.
    BoxClip cut(*box);
    plain_pen();
    _opbox around = ogl_Inset(*box, -1);
    ogl_BatchClearUnder(&around);
    O().fillStyle = 0;
    O().penColor = background;
    // The whole box gets the background first, as the triangle covers only part of it.
    O().FillRect(box);
    Canon c = canon(box, direction);
    O().penColor = arrow;
    // The arrow takes the half of the box nearest its tip: upward in a 12 by 12 box at 0, its
    // points are (0, 6), (6, 0) and (12, 6).
    poly({{c.X, c.Y + c.A / 2}, {c.X + c.L / 2, c.Y}, {c.X + c.L, c.Y + c.A / 2}}, c.dir);
}
