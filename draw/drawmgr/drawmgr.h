// DrawMgr: the abstract drawing manager, its primitives in slot order and the operations built on them.
#pragma once
#include <stdint.h>
#include <wchar.h>
#include "draw/geom.h"

// Puts an abstract drawing interface in front of derived managers: they implement the pure virtual
// primitives, and the non-virtual operations build text, frames, bars, markers and fitted pictures
// out of those primitives. Drawing state such as colour, raster operation and pen position is set
// by separate calls and then used by the drawing calls that follow. The composed operations set
// the state they need and do not restore what was there before, so a caller sets its own state
// again afterwards. Pictures are first placed in a frame by a static calculation, then blitted,
// pieced together or zoomed.
struct pmap_struct;
struct ofont_struct;

#include "draw/drawmgr/iconmgr.h"

// Cannot be created directly because of its pure virtuals. The primitives stand in slot order, so
// a new virtual placed among them moves the slots of those after it, and code built against the
// old order would call the wrong one.
class DrawMgr {
public:
    // Signed, because none is -1. Text alignment takes unsigned bytes instead, so DrawText turns
    // -1 into 255 on the way to SetTextAlign.
    typedef int8_t hjust;        // 0 left, 1 centre, 2 right, 3 fitted, -1 none
    typedef int8_t vjust;        // 0, 1 bottom, 2 centre, 3 top, 4 fitted, -1 none, v >= 5: v - 4 below the top
    typedef int8_t rasop;        // kit raster operation; 32 plain zoom copy
    typedef uint8_t bkg_stretch; // 0..7, above 7 as 0
    // Coordinates are 16 bits wide, while the box and line calls take int. Values must lie within
    // -32768..32767 before they are stored here.
    struct shpoint {
        int16_t x, y;
    };

    enum { ROP_COPY = 0, ROP_OR = 1, ROP_XOR = 2, ROP_AND = 7, ROP_ZOOM = 32 };
    // J_NONE asks for scaling instead of placement when an opaque picture is framed: none on both
    // axes zooms to the frame, and v alone none zooms by the height. With h alone none, h is
    // treated as H_FIT.
    enum { H_LEFT = 0, H_CENTER = 1, H_RIGHT = 2, H_FIT = 3, J_NONE = -1 };
    // The value 1 has no name here but counts as bottom too. Values from 5 up carry an offset: v =
    // 9 places a picture 5 below the top of its frame when there is room.
    enum { V_BOTTOM = 0, V_CENTER = 2, V_TOP = 3, V_FIT = 4 };
    // The mode argument of ZoomRequest. The opaque framed pictures pass ZOOM_PLAIN, the alpha ones
    // ZOOM_ALPHA.
    enum { ZOOM_PLAIN = 1, ZOOM_ALPHA = 2 };

    DrawMgr();
    virtual void Begin(pmap_struct* target) = 0;
    virtual void End() = 0;
    virtual void FillBox(const _opbox* box) = 0;
    // Corners go x0, y0, x1, y1, whereas an _opbox initialiser list runs xmin, xmax, ymin, ymax;
    // mixing the two orders compiles without complaint. Callers here treat x1 and y1 as exclusive,
    // so adjoining bands share an edge coordinate.
    virtual void FillRect(int x0, int y0, int x1, int y1) = 0;
    virtual void FrameBox(const _opbox* box) = 0;
    virtual void FrameRect(int x0, int y0, int x1, int y1) = 0;
    virtual void DrawArc(const _opbox* box, int16_t a0, int16_t a1) = 0;
    virtual void FrameOvalRect(int x0, int y0, int x1, int y1) = 0;
    virtual void FillOvalBox(const _opbox* box) = 0;
    virtual void FillOvalRect(int x0, int y0, int x1, int y1) = 0;
    virtual void FrameOvalBox(const _opbox* box) = 0;
    // Draws count characters of text beginning at index start. The position is not an argument:
    // the text operations call MoveTo first.
    virtual void DrawChars(const char* text, int start, int count) = 0;
    virtual void DrawCharsW(const wchar_t* text, int start, int count) = 0;
    // Stays in force for later fills, frames and text. ClearBox and the alpha calls take their
    // colour as an argument instead.
    virtual void SetColor(unsigned colour) = 0;
    virtual void SetBackColor(unsigned colour) = 0;
    virtual void SetPenSize(const unsigned* size) = 0;  // {height, width}
    virtual void SetPenSizeSquare(int n) = 0;
    // Applies to later blits as well as to drawing, which the masked pictures depend on when they
    // switch from AND to OR between two blits.
    virtual void SetRasterOp(rasop op) = 0;
    virtual void SetFillPattern(int n) = 0;
    virtual void SetPatternOrigin(int x, int y, int flag) = 0;
    virtual void SetDrawFlag(bool on) = 0;
    virtual void SetPenMode(int8_t mode) = 0;
    virtual void SetFillMode(int8_t mode) = 0;
    virtual void SetLineStyle(int n) = 0;
    virtual void SetTextFlag(bool on) = 0;
    virtual void CopyBox(const _opbox* from, const _opbox* to) = 0;
    virtual void SetClip(const _opbox* box) = 0;
    virtual void SetClipSize(const unsigned* size) = 0;  // {height, width}
    virtual void SetFont(ofont_struct* font) = 0;
    virtual void SetTextAlign(uint8_t h, uint8_t v) = 0;
    virtual void SetTextRotation(int tenths) = 0;
    virtual void SetTextPath(int tenths) = 0;
    virtual void SetPlaneMask(unsigned mask) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void MoveToPoint(const _opoint* p) = 0;
    virtual void MoveBy(int dx, int dy) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void LineToPoint(const _opoint* p) = 0;
    virtual void LineBy(int dx, int dy) = 0;
    virtual void PolyLine(int n, const shpoint* pts) = 0;
    virtual void FramePolygon(int n, const shpoint* pts) = 0;
    virtual void FillPolygon(int n, const shpoint* pts) = 0;
    virtual void FillBezier(int n, const shpoint* pts) = 0;
    // An ellipse is passed as 13 points: four cubic curves of three points each, plus the starting
    // point, with each curve beginning where the one before ended.
    virtual void FrameBezier(int n, const shpoint* pts) = 0;
    virtual void SetPixel(int x, int y) = 0;
    // The source box gives the size; x and y are only the target position of its xmin, ymin
    // corner, so nothing is scaled.
    virtual void BlitPixmap(pmap_struct* pm, const _opbox* src, int x, int y) = 0;
    virtual bool BlitPixmapZoomed(pmap_struct* pm, const _opbox* src, const _opbox* dst, const _opbox* clip,
                                  int op, const double* zx, const double* zy) = 0;
    virtual int PlotText(int x, int y, ofont_struct* font, const char* text, char fill, unsigned bg, unsigned fg,
                         int count, int width, int hlstart, unsigned hlbg, unsigned hlfg, int hlcount, int just,
                         int transparent) = 0;
    virtual int PlotTextW(int x, int y, ofont_struct* font, const wchar_t* text, wchar_t fill, unsigned bg,
                          unsigned fg, int count, int width, int hlstart, unsigned hlbg, unsigned hlfg, int hlcount,
                          int just, int transparent) = 0;
    virtual void SetDashStyle(int n, int length, const unsigned char* pattern) = 0;
    virtual void ClearDashStyle(int n) = 0;
    virtual unsigned GetColor() = 0;
    virtual unsigned GetBackColor() = 0;
    virtual void GetPenSize(unsigned* size) = 0;  // {height, width}
    virtual rasop GetRasterOp() = 0;
    virtual int GetFillPattern() = 0;
    virtual bool GetDrawFlag() = 0;
    virtual int8_t GetPenMode() = 0;
    virtual int8_t GetFillMode() = 0;
    virtual int GetLineStyle() = 0;
    virtual bool GetTextFlag() = 0;
    virtual void GetClip(_opbox* out) = 0;
    virtual void GetTargetBox(_opbox* out) = 0;
    virtual uint8_t GetTextAlignH() = 0;
    virtual uint8_t GetTextAlignV() = 0;
    virtual int GetTextRotation() = 0;
    virtual int GetTextPath() = 0;
    virtual unsigned GetPlaneMask() = 0;
    virtual void GetPenPos(_opoint* out) = 0;
    virtual unsigned ReadPixel(int x, int y) = 0;
    // Virtual, so that deleting a derived manager through a DrawMgr pointer also runs the derived
    // destructor.
    virtual ~DrawMgr();

    // The manager behind the device table's Cache and GetDrawMgr slots.
    static DrawMgr* Cache();
    static DrawMgr* Cache(unsigned w, unsigned h);
    static DrawMgr* Cache(_ptd* ptd);
    static DrawMgr* Cache(pmap_struct* pm);
    static DrawMgr* GetDrawMgr();

    void Flush(_ptd* ptd, const _opbox* box);
    void Flush();

    static void SplitBox(const _opbox* box, _opbox* lower, _opbox* upper);
    // Needs no manager, only an array with room for 13 points. With n below 13 it returns false
    // and leaves out untouched.
    static bool CalcBezierEllipse(const double& cx, const double& cy, const double& rx, const double& ry,
                                  const double& angle, shpoint* out, int n);
    // Works on copies and stores both results last, so an output box may be the same object as an
    // input box.
    static void CalcPixmapBoxFramed(const _opbox* src, const _opbox* frame, hjust h, vjust v, _opbox* outSrc,
                                    _opbox* outDst);

    void SetClipBox(int x0, int y0, int x1, int y1);
    void ClearBox(int x0, int y0, int x1, int y1, unsigned colour);
    void ClearBox(const _opbox* box, unsigned colour);
    void SetBkgPmap(pmap_struct* pm, const _opbox* box, bkg_stretch mode);
    void SetBkgPmapZoom(double zx, double zy);
    void WritePixel(int x, int y, unsigned colour);

    void SetBoxAlpha(const _opbox* box, unsigned alpha);
    void SetBoxAlpha(int x0, int y0, int x1, int y1, unsigned alpha);
    void InvertBoxAlpha(const _opbox* box);
    void InvertBoxAlpha(int x0, int y0, int x1, int y1);
    bool ClearBoxAlpha(const _opbox* box, unsigned argb);
    bool ClearBoxAlpha(const _opbox* box, int r, int g, int b, int a);
    bool ClearBoxAlpha(int x0, int y0, int x1, int y1, unsigned argb);
    bool DrawPixmapBoxAlpha(pmap_struct* src, const _opbox* box, int x, int y);
    bool DrawPixmapBoxZoomed(pmap_struct* pm, _opbox* src, _opbox* dst, rasop op);
    bool DrawPixmapBoxZoomedAlpha(pmap_struct* pm, _opbox* src, _opbox* dst, rasop op);

    // Draws the whole string with the font, colour, alignment and pen position already in force.
    void DrawTextBlock(const char* text);
    void DrawTextBlock(const wchar_t* text);
    // Sets colour, raster operation, position, font, alignment, path and rotation before drawing,
    // and leaves them all set.
    void DrawText(ofont_struct* font, int colour, int x, int y, const char* text, hjust h, vjust v, int path,
                  int rotation, rasop op);
    void DrawText(ofont_struct* font, int colour, int x, int y, const wchar_t* text, hjust h, vjust v, int path,
                  int rotation, rasop op);
    // Returns the number of lines drawn. A null text or font gives 0, and drawing stops at
    // maxLines or when no further character fits.
    int DrawParagraph(int x, int y, const char* text, ofont_struct* font, int width, int maxLines, int breakChar,
                      int maxChars);
    int DrawParagraph(int x, int y, const wchar_t* text, ofont_struct* font, int width, int maxLines,
                      int breakChar, int maxChars);

    void ClearFrame(const _opbox* outer, const _opbox* inner, unsigned colour);
    // The frame lies inside outer: width is taken off each side to get the inner box. A width of 0
    // leaves no bands, so nothing is drawn.
    void ClearFrame(const _opbox* outer, unsigned colour, int width);
    void ClearFrame(const _opbox* outer, int x, int y, unsigned w, unsigned h, unsigned colour);
    void ClearFrameAlpha(const _opbox* outer, const _opbox* inner, unsigned argb);
    void ClearFrameAlpha(const _opbox* outer, unsigned argb, int width);
    void ClearFrameAlpha(const _opbox* outer, int x, int y, unsigned w, unsigned h, unsigned argb);
    // Thicknesses come in the order top, left, bottom, right, and a side of zero or less is
    // skipped.
    void Draw3dRect(const _opbox* box, unsigned light, unsigned dark, int top, int left, int bottom, int right);
    void DrawFrame(const _opbox* box, unsigned colour, int width);
    // split is an absolute coordinate, not a length or a percentage. It is an x when splitX is
    // true and a y otherwise; colourA fills the left or lower part, colourB the rest.
    void DrawProgressBar(const _opbox* box, unsigned frameColour, int frameWidth, unsigned colourA,
                         unsigned colourB, int split, bool splitX);
    void DrawProgressBarAlpha(const _opbox* box, unsigned frameColour, int frameWidth, unsigned colourA,
                              unsigned colourB, int split, bool splitX);
    void DrawMarker(int x, int y, int colour, int rim, int style);
    void _DrawMarker_1(int x, int y, int colour, int rim);
    void _DrawMarker_2(int x, int y, int colour, int rim);
    // The angle is in radians, and a positive one turns the ellipse anticlockwise on a target
    // whose y grows downwards.
    bool DrawBezierEllipse(const double& cx, const double& cy, const double& rx, const double& ry,
                           const double& angle);

    // Framed, fitted and masked pictures.
    void DrawPixmapBoxFramed(pmap_struct* pm, const _opbox* src, const _opbox* frame, unsigned colour, hjust h,
                             vjust v);
    void DrawPixmapBoxFramedAlpha(pmap_struct* pm, const _opbox* src, const _opbox* frame, unsigned colour,
                                  hjust h, vjust v);
    // Mask and image are placed separately within the same frame, but both are drawn at the mask's
    // position. If either is null the frame is only cleared.
    void DrawPixmapMaskedBoxFramed(pmap_struct* mask, const _opbox* maskSrc, pmap_struct* image,
                                   const _opbox* imageSrc, const _opbox* frame, unsigned colour, hjust h, vjust v);
    void DrawPixmapBoxFitted(pmap_struct* pm, const _opbox* src, const _opbox* dst);
    // Helper of DrawPixmapBoxFitted: draws one vertical strip of the picture at x, pieced to fill
    // y0 to y1.
    void _DrawPixmapBoxVFitted(pmap_struct* pm, const _opbox* src, int x, int y0, int y1);
    void DrawPixmapBoxFittedVzoom(pmap_struct* pm, const _opbox* src, const _opbox* dst);
    void DrawPixmapMaskedBox(pmap_struct* mask, const _opbox* maskSrc, pmap_struct* image, const _opbox* imageSrc,
                             int x, int y);
    void DrawPixmapMaskedBoxFitted(pmap_struct* mask, const _opbox* maskSrc, pmap_struct* image,
                                   const _opbox* imageSrc, const _opbox* dst);

    // One button face with up to two icons; the tables hold eight entries by state.
    void PlotButton(const _opbox* box, int unused, int y_mid, unsigned icon_align, unsigned bkg_color, bool f1,
                    bool f2, bool f3, bool f4, bool f5, bool f6, bool f7, int press_dx, int icon2_margin,
                    int icon_dy, hjust hj, vjust vj, const IconMgr::iconres* faces, const IconMgr::iconres* icons,
                    int icon_x, const IconMgr::iconres* icons2);
    // The state PlotButton paints for its flags (8: the clear-only face).
    static int ButtonState(bool f1, bool f2, bool f3, bool f4, bool f5, bool f6, bool f7);

protected:
    // The mask ANDed, then the image ORed at (x, y); the raster op is left at copy.
    // Here two blits; a manager with a one-pass copy gives the same pixels in one.
    virtual void BlitPixmapMasked(pmap_struct* mask, const _opbox* maskSrc, pmap_struct* image, const _opbox* imageSrc,
                                  int x, int y);
    // Zoom request (pixel-map control 11) of src into dst of the target.
    bool ZoomRequest(pmap_struct* pm, const _opbox* src, const _opbox* dst, int op, int mode);
    void PlotIcon(const IconMgr::iconres* icon, int x, int y_mid, int icon_dy);

public:
    // A plain pointer, as is bkg_pmap; nothing in the class declaration expresses ownership of
    // either map.
    pmap_struct* target;        // null: the screen
    pmap_struct* bkg_pmap;      // redrawn behind ClearBox; null: none
    _opbox bkg_box;
    bkg_stretch bkg_mode;
    double bkg_xstep;
    double bkg_ystep;
};
