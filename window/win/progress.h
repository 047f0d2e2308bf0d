// The percentage bar drawn in a window through its aux handler.
#pragma once
#include "window/win/win.h"

struct progress_struct {
    int percent;
    char text[10];
    int horizontal;
    int donepattern;
    int restpattern;
    int showtext;
    int textattr;
};

int progress_Attach(Win* w, int horizontal, int showtext, int textattr, int donepattern, int restpattern);
void progress_Porcentaje(Win* w, int percent);
int progress_PaintHook(Common* obj, int msg, void* a, void* b);
