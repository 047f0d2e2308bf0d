// mgr_DrawMgr: the drawing manager over the graphics kit, its singleton and the string-drawer hooks.
#pragma once
#include "draw/drawmgr/drawmgr.h"

// Declares the drawing manager that puts the DrawMgr interface onto a kit port. Begin selects the
// port and must come before drawing calls, setters and getters, because these use the port pointer
// without a check; End hands the former port back. Callers normally obtain the shared object,
// already begun, from mgr_CacheDrawMgr. PlotText and PlotTextW prepare colours and width, then
// leave the drawing to the functions in mgr_plotstr.
struct KitPort;

class mgr_DrawMgr final : public DrawMgr {
public:
    mgr_DrawMgr();
    ~mgr_DrawMgr() override;

    // A null target draws on whatever port the kit has current. Calling it again without End is
    // allowed.
    void Begin(pmap_struct* target) override;
    // May be called twice: once the saved port is given back, a second call changes nothing in the
    // kit.
    void End() override;
    void FillBox(const _opbox* box) override;
    void FillRect(int x0, int y0, int x1, int y1) override;
    void FrameBox(const _opbox* box) override;
    void FrameRect(int x0, int y0, int x1, int y1) override;
    void DrawArc(const _opbox* box, int16_t a0, int16_t a1) override;
    void FrameOvalRect(int x0, int y0, int x1, int y1) override;
    void FillOvalBox(const _opbox* box) override;
    void FillOvalRect(int x0, int y0, int x1, int y1) override;
    void FrameOvalBox(const _opbox* box) override;
    // Uses the font last given to SetFont, unlike PlotText, which takes its font as an argument.
    void DrawChars(const char* text, int start, int count) override;
    void DrawCharsW(const wchar_t* text, int start, int count) override;
    void SetColor(unsigned colour) override;
    void SetBackColor(unsigned colour) override;
    void SetPenSize(const unsigned* size) override;
    void SetPenSizeSquare(int n) override;
    void SetRasterOp(rasop op) override;
    void SetFillPattern(int n) override;
    void SetPatternOrigin(int x, int y, int flag) override;
    void SetDrawFlag(bool on) override;
    void SetPenMode(int8_t mode) override;
    void SetFillMode(int8_t mode) override;
    void SetLineStyle(int n) override;
    void SetTextFlag(bool on) override;
    void CopyBox(const _opbox* from, const _opbox* to) override;
    // Null removes the clip.
    void SetClip(const _opbox* box) override;
    // Size is {height, width}, measured from the target's origin; null removes the clip.
    void SetClipSize(const unsigned* size) override;
    // The pointer is kept until the next SetFont, Begin or End, so the font must live that long.
    void SetFont(ofont_struct* font) override;
    void SetTextAlign(uint8_t h, uint8_t v) override;
    void SetTextRotation(int tenths) override;
    void SetTextPath(int tenths) override;
    void SetPlaneMask(unsigned mask) override;
    void MoveTo(int x, int y) override;
    void MoveToPoint(const _opoint* p) override;
    void MoveBy(int dx, int dy) override;
    void LineTo(int x, int y) override;
    void LineToPoint(const _opoint* p) override;
    void LineBy(int dx, int dy) override;
    void PolyLine(int n, const shpoint* pts) override;
    void FramePolygon(int n, const shpoint* pts) override;
    void FillPolygon(int n, const shpoint* pts) override;
    void FillBezier(int n, const shpoint* pts) override;
    void FrameBezier(int n, const shpoint* pts) override;
    void SetPixel(int x, int y) override;
    // A null src copies the whole picture; a null pm draws nothing.
    void BlitPixmap(pmap_struct* pm, const _opbox* src, int x, int y) override;
    // Returns false when there is no source or no destination picture. A null src means the whole
    // source, but dst must be given.
    bool BlitPixmapZoomed(pmap_struct* pm, const _opbox* src, const _opbox* dst, const _opbox* clip, int op,
                          const double* zx, const double* zy) override;
    // Returns 1 when the run was handed to a drawer and 0 when its width is below 1. Null text
    // repeats fill count times, and a width of 0x80000000 is worked out from count and the font's
    // cell width. The colours and the text alignment stay changed afterwards.
    int PlotText(int x, int y, ofont_struct* font, const char* text, char fill, unsigned bg, unsigned fg, int count,
                 int width, int hlstart, unsigned hlbg, unsigned hlfg, int hlcount, int just,
                 int transparent) override;
    int PlotTextW(int x, int y, ofont_struct* font, const wchar_t* text, wchar_t fill, unsigned bg, unsigned fg,
                  int count, int width, int hlstart, unsigned hlbg, unsigned hlfg, int hlcount, int just,
                  int transparent) override;
    void SetDashStyle(int n, int length, const unsigned char* pattern) override;
    void ClearDashStyle(int n) override;
    unsigned GetColor() override;
    unsigned GetBackColor() override;
    // Writes two values, height first.
    void GetPenSize(unsigned* size) override;
    rasop GetRasterOp() override;
    int GetFillPattern() override;
    bool GetDrawFlag() override;
    int8_t GetPenMode() override;
    int8_t GetFillMode() override;
    int GetLineStyle() override;
    bool GetTextFlag() override;
    // Gives the full target box when no clip is set, so the result alone does not tell whether
    // clipping is on.
    void GetClip(_opbox* out) override;
    void GetTargetBox(_opbox* out) override;
    uint8_t GetTextAlignH() override;
    uint8_t GetTextAlignV() override;
    int GetTextRotation() override;
    int GetTextPath() override;
    unsigned GetPlaneMask() override;
    void GetPenPos(_opoint* out) override;
    unsigned ReadPixel(int x, int y) override;

protected:
    void BlitPixmapMasked(pmap_struct* mask, const _opbox* maskSrc, pmap_struct* image, const _opbox* imageSrc, int x,
                          int y) override;

public:
    KitPort* saved_port;  // current before Begin selected another; null: nothing to restore
    // Null until the first Begin. It is not cleared by End, so a value here does not mean that
    // drawing is in progress.
    KitPort* port;        // the port drawn on
    // Not owned: the destructor only forgets it.
    ofont_struct* font;   // last SetFont
};

// Device-table slots: Cache (size {height, width}, null = the screen) and GetDrawMgr.
DrawMgr* mgr_CacheDrawMgr(const int* size);
// Returns the shared manager as it stands, without a Begin; null before the first successful
// mgr_CacheDrawMgr and after mgr_CloseDrawMgr.
DrawMgr* mgr_GetDrawMgr();
// Destroys the singleton (display stop); nothing when there is none.
void mgr_CloseDrawMgr();

// The string drawers PlotText and PlotTextW hand their runs to (kit font or Unicode font,
// 8-bit or wide): mgr_DrawStringM, mgr_DrawStringU, mgr_DrawStringMW, mgr_DrawStringUW.
typedef void (*mgr_plotstr_fn)(ofont_struct* font, int x, int y, const char* text, unsigned bg, unsigned fg,
                               int count, int width, int hlstart, unsigned hlbg, unsigned hlfg, int hlcount, int just,
                               int transparent);
typedef void (*mgr_plotstrw_fn)(ofont_struct* font, int x, int y, const wchar_t* text, unsigned bg, unsigned fg,
                                int count, int width, int hlstart, unsigned hlbg, unsigned hlfg, int hlcount,
                                int just, int transparent);
// The members are called without a null check, so a replacement table must fill all four.
struct mgr_plotstr_hooks {
    mgr_plotstr_fn kit;
    mgr_plotstr_fn unicode;
    mgr_plotstrw_fn kitw;
    mgr_plotstrw_fn unicodew;
};
extern mgr_plotstr_hooks mgr_plotstr;

// Kit calls made by mgr_DrawMgr; counted only in builds with MGR_COUNT_KIT_CALLS.
extern unsigned mgr_kitcalls;
