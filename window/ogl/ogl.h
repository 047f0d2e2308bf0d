// The vector layer over the kit: driver installation, drawing start and style, the drag-frame hook.
#pragma once
#include "draw/framecoord.h"
#include "kit/kit.h"
#include "draw/ogl.h"
#include "window/border/syscolor.h"

// Installs a driver once: 0 while one is active, else the driver's answer.
int ogl_Init(int (*driver)(_ogl*, const char*), const char* font);
// The two kit drivers: 1 on success, 0 when a font cannot be opened (null font: "BdFont").
int win_MiniOGL(_ogl* ogl, const char* font);
int mgr_MiniOGL(_ogl* ogl, const char* font);
// Hooks the layer into the device table and installs the colour sets.
int ogl_InitSettings(_colorset (*table)[2], int resolve);
// The device table's close routine while a driver is active.
void ogl_dClose(_dig_struct* table);
// True while a driver is active.
inline bool ogl_Active() { return ogl_state.savedClose != nullptr; }

void ogl_Start(_ptd* ptd);
inline void ogl_Stop()
{
    if (ogl_state.Stop)
        ogl_state.Stop();
}
void ogl_ResetStyle();
void ogl_ResetKitCache();

// Exclusive-or outline of box on ptd in w's attribute colours; 0 without a driver.
int ogl_DrawDragFrame(_ptd* ptd, Win* w, _opbox* box);

// Appends a record ending with a chain link to the display state chain, unless it is in it already.
void ogl_ChainAppend(void* rec, uint32_t size);

// The layer's kit port (valid while a driver is active).
KitPort* ogl_Port();

// Kit calls made by the layer, by kind (for measuring the state cache).
struct ogl_kitcounts {
    unsigned lines, moves, state, fills, texts;
};
extern ogl_kitcounts ogl_kitcalls;

// Solid replacing fills between the two are held back and painted together at the end (sooner when
// something is drawn over them): the same pixels in far fewer passes over the rows. They nest.
void ogl_BatchBegin();
void ogl_BatchEnd();
// Paints now what is held in the rows of box (window-relative), before several drawings inside it.
void ogl_BatchClearUnder(const _opbox* box);

// The driver operations shared by both kit drivers.
void ogl_kDrawLine(_opoint* two);
void ogl_kPolyLine(_opoint* pts, unsigned n);
void ogl_kPolyFill(_opoint* pts, unsigned n);
void ogl_kRect(_opbox* box);
void ogl_kFillRect(_opbox* box);
void ogl_kFrameRect(_opbox* outer, _opbox* inner);
void ogl_kDrawBoxText(_opbox* box, const char* text);
void ogl_kDrawBoxTextW(_opbox* box, const wchar_t* text);
