// The display preferences the application sets before the display opens, and the open function made from them.
#pragma once
#include <windows.h>
#include "draw/dig.h"

struct dpref_struct {
    char classname[64];   // window class
    char caption[64];     // window caption
    int columns, rows;    // text grid of the default font; both negative: a cell size in pixels
};

enum { DPREF_FONTSLOTS = 16 };

struct dprefw_struct {
    HINSTANCE instance;
    int showcmd;
    int left, right, top, bottom;  // window rectangle; left == right: the work area
    int width, height, depth;      // 0: the screen size, the desktop depth
    const char* fonts[DPREF_FONTSLOTS + 1];  // private font files, null-terminated
};

extern dpref_struct curr_dprefstruc;
extern dprefw_struct curr_dprefwstruc;

// Width bits 19-31, height bits 6-18, depth bits 0-5.
int mgr_PackMode(int width, int height, int depth);
void mgr_UnpackMode(int mode, int* width, int* height, int* depth);

// The open function handed to disp_Init: the manager's open for the
// preferences' width, height and depth.
int win_ModeArg(_dig_struct* table);
