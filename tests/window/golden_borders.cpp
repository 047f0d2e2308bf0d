// Renders the graphic borders' golden scenes on the test display and writes them as PPM files.
// Usage: window_golden_borders OUTDIR
#include <stdio.h>
#include <string.h>
#include <string>
#include "bordfix.h"
#include "tshskin.h"
#include "window/wm/wmstart.h"

using namespace winfix;

namespace {
// A window of one fill colour whose contents box can be set (for the scroll bars).
class FillWin : public Win {
public:
    class Maker : public WinMaker {
    public:
        // Gives null instead of throwing when memory runs out.
        Win* create() override { return new (std::nothrow) FillWin; }
    };
    static inline Maker Factory;
    uint32_t colour = 0x3060A0;
    _olbox contents = {0, 0, 0, 0};
    bool hasContents = false;
    FillWin() { SetUserPaint(true); }
    const void* GetFactory() const override { return &Factory; }
    int GetID() const override { return 902; }
    // The base class answers until scroll_to has set a contents box.
    void GetInpos(_olbox* b) const override
    {
        if (hasContents)
            *b = contents;
        else
            Win::GetInpos(b);
    }
    // The window's paint callback: it fills the box to be drawn and answers 1 to every message,
    // drawn or not.
    static int aux(Common* c, int msg, void* in, void*)
    {
        if (msg != auxmsg_Paint && msg != auxmsg_Shadow)
            return 1;
        FillWin* w = static_cast<FillWin*>(c);
        _ptd* p = (_ptd*)in;
        // The shadow is the colour at half brightness. Shifting moves the low bit of one channel
        // into the top of the next, and the mask removes it: 0x000100 would otherwise turn into
        // 0x000080 of blue.
        clear_box(p, msg == auxmsg_Paint ? w->colour : (w->colour >> 1) & 0x7F7F7F);
        return 1;
    }
};

// Opens a window with its border but does not paint it; that is left to main or to the scene. The
// result is null if the window did not open, and a window without this border if SetBorder failed.
FillWin* frame(Border::Maker* maker, _opbox inner, unsigned long f, const char* title = nullptr)
{
    FillWin* w = static_cast<FillWin*>(Win::PixOpen(&FillWin::Factory, &inner, nullptr));
    if (!w)
        return nullptr;
    w->SetAux(FillWin::aux);
    if (!w->SetBorder(maker))
        return w;
    if (title)
        w->GetBorder()->SetTitle(title);
    w->GetBorder()->SetFeature(f);
    w->PutUnder(curr_dmgrstruc.winhead);
    return w;
}

// Places the contents box relative to the window, so a scrolled start is negative: start 100 of
// 400 gives -100 to 300. A total of 0 takes the window's own size for that direction. The window
// must already have its border, because Resize is called on it.
void scroll_to(FillWin* w, long vstart, long vtotal, long hstart, long htotal)
{
    w->hasContents = true;
    long vh = (long)w->GetPixHeight(), vw = (long)w->GetPixWidth();
    w->contents = {-hstart, -hstart + (htotal ? htotal : vw), -vstart, -vstart + (vtotal ? vtotal : vh)};
    w->GetBorder()->Resize();
}

bool save(const std::string& dir, const char* name)
{
    std::string path = dir + "\\" + name + ".ppm";
    // Binary mode, since text mode on Windows would put a carriage return before each byte of
    // value 10 and shift the pixels.
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    fprintf(f, "P6\n%u %u\n255\n", disp.w, disp.h);
    for (unsigned y = 0; y < disp.h; y++)
        for (unsigned x = 0; x < disp.w; x++) {
            uint32_t p = disp.px((int)x, (int)y);
            // PPM wants red, green, blue; the pixel holds red in bits 16 to 23, and its top byte
            // is dropped.
            unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
            fwrite(rgb, 1, 3, f);
        }
    // fclose writes out what is still buffered, so its result counts as part of the save.
    return fclose(f) == 0;
}

// Writes one flat colour straight into the display's pixels, which gives every scene the same
// ground outside its windows.
void background()
{
    for (unsigned y = 0; y < disp.h; y++)
        for (unsigned x = 0; x < disp.w; x++)
            disp.px((int)x, (int)y) = 0x204020;
}

const unsigned long FULL = BDF_MOVE | BDF_RESIZE | BDF_BUTTONS | BDF_TITLE | BDF_SYSBUTTON | BDF_BOTTOM |
                           BDF_VTBAR | BDF_HZBAR;

// Each scene: set up windows on a fresh display, then paint it all.
struct Scene {
    const char* name;
    unsigned w, h;
    void (*build)();
    // When set, main reports a two-colour display before the layer starts.
    bool mono;
};

void full()
{
    FillWin* w = frame(&Bdcuag::Factory, {12, 200, 30, 130}, FULL, "Setup");
    w->GetBorder()->SetPrompt("Ready");
    // 400 rows of contents scrolled down by 100 in a window 100 high, and 500 columns shown from
    // the left edge.
    scroll_to(w, 100, 400, 0, 500);
    w->GetBorder()->Scroll();
}

void lights()
{
    Border::Maker* m[6] = {&BdcuagLight::Factory, &BdcuagLight2::Factory, &BdcuagLight3::Factory,
                           &BdcuagLight4::Factory, &BdcuagLight5::Factory, &BdcuagLight6::Factory};
    for (int i = 0; i < 6; i++) {
        // Three columns by two rows: window 4 lands in column 1, row 1, at x 112 and y 132.
        int x = 8 + (i % 3) * 104, y = 24 + (i / 3) * 108;
        FillWin* w = frame(m[i], {x, x + 72, y, y + 60}, BDF_MOVE | BDF_TITLE | BDF_VTBAR | BDF_HZBAR, "Light");
        // Each window is scrolled further than the last, up to 200 of 300 down and 150 of 250
        // across, so the elevators stand at different places.
        scroll_to(w, 40 * i, 300, 30 * i, 250);
        w->GetBorder()->Scroll();
    }
}

void frames()
{
    // One frame style for each window; the 0 entry shows the border with BDF_MOVE alone.
    unsigned long kinds[6] = {BDF_RESIZE, 0, BDF_HALFCELL, BDF_OUTLINE0, BDF_ONEPIXEL, BDF_NOFRAME};
    for (int i = 0; i < 6; i++) {
        int x = 12 + (i % 3) * 104, y = 32 + (i / 3) * 100;
        FillWin* w = frame(&Bdcuag::Factory, {x, x + 76, y, y + 52}, BDF_MOVE | kinds[i], nullptr);
        // Greys from 0x505050 to 0xA0A0A0 tell the windows apart.
        w->colour = 0x505050 + (uint32_t)i * 0x101010;
    }
}

void titles()
{
    unsigned long sets[4] = {BDF_TITLE, BDF_TITLE | BDF_BUTTONS, BDF_TITLE | BDF_MAXBUTTON,
                             BDF_TITLE | BDF_SYSBUTTON | BDF_BUTTONS};
    for (int i = 0; i < 4; i++) {
        // The inner box is just 8 pixels high, because the title bar is what the scene shows.
        int y = 24 + i * 40;
        frame(&Bdcuag::Factory, {10, 150, y, y + 8}, BDF_MOVE | sets[i], "Title");
    }
    // Maximised (restore glyph), pressed maximise button, the current window, the top strip.
    FillWin* m = frame(&Bdcuag::Factory, {170, 310, 24, 32}, BDF_MOVE | BDF_TITLE | BDF_BUTTONS, "Max");
    // The bit is set in the record directly, so the glyph changes while the window keeps its box.
    static_cast<Bdcua*>(m->GetBorder())->maxrec.state |= 1;
    FillWin* p = frame(&Bdcuag::Factory, {170, 310, 64, 72}, BDF_MOVE | BDF_TITLE | BDF_BUTTONS, "Pressed");
    // The pressed state is written by hand, with no mouse input, so the picture comes out the same
    // each time.
    static_cast<Bdcua*>(p->GetBorder())->pressed = 1;
    static_cast<Bdcua*>(p->GetBorder())->pressedelem = 2;
    FillWin* c = frame(&Bdcuag::Factory, {170, 310, 104, 112}, BDF_MOVE | BDF_TITLE, "Current");
    // Set directly, without a call to make the window current; main clears the pointer again
    // before it stops the display.
    curr_dmgrstruc.currwin = c;
    frame(&Bdcuag::Factory, {170, 310, 164, 184}, BDF_MOVE | BDF_TITLE | BDF_TOPBAR, "Strip");
    FillWin* pr = frame(&Bdcuag::Factory, {10, 150, 184, 200}, BDF_MOVE | BDF_TITLE | BDF_BOTTOM, "Prompt");
    pr->GetBorder()->SetPrompt("Choose a folder");
}

void bars()
{
    // Elevator at the start (arrow sunk), the middle, the end (arrow sunk), minimum length.
    long starts[4] = {0, 150, 300, 3000};
    // With 100 rows visible of 400, the furthest start is 300, which is the third case. In the
    // fourth, 100 of 60000 would make an elevator shorter than a pixel, hence the minimum length.
    long totals[4] = {400, 400, 400, 60000};
    for (int i = 0; i < 4; i++) {
        int x = 10 + i * 78;
        FillWin* w = frame(&Bdcuag::Factory, {x, x + 50, 24, 124}, BDF_MOVE | BDF_VTBAR | BDF_HZBAR, nullptr);
        scroll_to(w, starts[i], totals[i], starts[i] / 8, totals[i] / 8);
        w->GetBorder()->Scroll();
    }
    FillWin* s = frame(&Bdcuag::Factory, {10, 120, 160, 210}, BDF_MOVE | BDF_VTBAR, nullptr);
    scroll_to(s, 50, 200, 0, 0);
    Bdcua* b = static_cast<Bdcua*>(s->GetBorder());
    b->pressed = 1;
    // This window has just the vertical bar and the next one just the horizontal, so each shows
    // one pressed bar element.
    b->pressedelem = 17;
    FillWin* t = frame(&Bdcuag::Factory, {150, 300, 160, 210}, BDF_MOVE | BDF_HZBAR, nullptr);
    scroll_to(t, 0, 0, 50, 400);
    static_cast<Bdcua*>(t->GetBorder())->pressed = 1;
    static_cast<Bdcua*>(t->GetBorder())->pressedelem = 23;
}

// The setup is an ordinary one; main recognises the scene by its name and paints it with
// Win::Shadow.
void shadowed()
{
    FillWin* w = frame(&Bdcuag::Factory, {20, 200, 40, 120}, FULL, "Shadow");
    scroll_to(w, 100, 400, 0, 500);
    w->GetBorder()->Scroll();
}

void outlines()
{
    FillWin* w = frame(&Bdcuag::Factory, {20, 150, 40, 120}, BDF_MOVE | BDF_TITLE, "Below");
    // Painted here because main does no repaint for this scene; the outlines have to be drawn over
    // the finished window.
    win_Paint(w);
    _opbox o1 = {60, 220, 60, 160}, o2 = {160, 300, 20, 200};
    win_DrawDragOutline(w, &o1);
    dragoutline_fn hook = dragoutline_hook;
    // The first outline is drawn with the installed hook and the second without one. The hook is a
    // global, so it is put back for later scenes.
    dragoutline_hook = nullptr;
    w->SetFont(wmgr_DefaultFont());
    win_DrawDragOutline(w, &o2);
    dragoutline_hook = hook;
}

// Skinned borders with the test skin: one with the icon and the prompt band, one plain (no texts: the
// title font is a Unicode one).
void skinned()
{
    // If the skin cannot be installed, the scene still gets saved, with the background alone.
    if (!tshskin::install())
        return;
    FillWin* a = frame(tshskin::maker(), {20, 200, 75, 125}, BDF_MOVE | BDF_BOTTOM);
    if (a && a->GetBorder())
        static_cast<BdTshBase*>(a->GetBorder())->SetIcon(tshskin::ICON);
    frame(tshskin::maker(), {230, 300, 90, 200}, BDF_MOVE);
}

// The name is both the output file's name and what main tests to choose the painting, so renaming
// "shadowed" or "outlines" changes how they are drawn. "mono" builds the same window as "bdcuag".
const Scene SCENES[] = {
    {"bdcuag", 220, 170, full, false},  {"lights", 320, 240, lights, false},
    {"frames", 320, 200, frames, false}, {"titles", 320, 220, titles, false},
    {"bars", 320, 230, bars, false},     {"shadowed", 220, 140, shadowed, false},
    {"mono", 220, 170, full, true},      {"outlines", 320, 220, outlines, false},
    {"bdtsh", 320, 220, skinned, false},
};
}  // namespace

// Every scene gets a display of its own, started and stopped inside the loop, so no window carries
// over. Exit code 2 means no directory was given, and 1 a failed start or save.
int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: window_golden_borders OUTDIR\n");
        return 2;
    }
    std::string dir = argv[1];
    int bad = 0;
    for (const Scene& s : SCENES) {
        if (!start(s.w, s.h, 0xF, 8, 16)) {
            fprintf(stderr, "%s: display did not start\n", s.name);
            return 1;
        }
        // Must come after start and ahead of ogl_Init and the scene's build, so that both run with
        // the reduced colour count.
        if (s.mono)
            disp.info.ncolors = 2;
        if (fonttest_Catalogue(fonttest_ProgramDir()) != 1 || ogl_Init(win_MiniOGL, nullptr) != 1) {
            fprintf(stderr, "%s: no fonts or no layer\n", s.name);
            return 1;
        }
        syssettingsstruc.framewidth = 5;
        background();
        s.build();
        if (!strcmp(s.name, "shadowed")) {
            // Everything painted with the shadow pair.
            _opbox all = {0, (int)s.w, 0, (int)s.h};
            wmgr_PaintBox(curr_dmgrstruc.winhead, nullptr, &all, &Win::Shadow, nullptr, &Win::Shadow, nullptr);
        } else if (strcmp(s.name, "outlines")) {
            disp_Repaint();
        }
        // A failed save is counted and the remaining scenes still run, unlike a failed start,
        // which ends the program at once.
        bad += !save(dir, s.name);
        curr_dmgrstruc.currwin = nullptr;
        stop();
        // The skin is removed after the display has stopped, and the fonts are closed last.
        if (s.build == skinned)
            tshskin::uninstall();
        mgr_CloseFonts();
    }
    return bad ? 1 : 0;
}
