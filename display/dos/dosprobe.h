// Display-adapter probes and the mode setter of the plain-DOS layer (MDA, CGA, Hercules, EGA, VGA, Compaq).
#pragma once

// Mode codes beside the BIOS video modes 0-127.
enum {
    DISP_MODE_80X43 = 259,    // 0x103: 80 x 43 colour text
    DISP_MODE_80X50 = 515,    // 0x203: 80 x 50 colour text
    DISP_MODE_HERC0 = 266,    // 0x10A: Hercules graphics, page 0 at B000h
    DISP_MODE_HERC1 = 267,    // 0x10B: page 1 at B800h
    DISP_MODE_COMPAQ = 320,   // 0x140: BIOS mode 40h
};

int herc_probe();
unsigned herc_lightpen();
void herc_text();
void herc_graphics(int page);
int disp_CrtcAnswers(unsigned port);
int disp_ProbeMonoRam();
int disp_ProbeColorRam();
int disp_ProbeEgaBios();
// A Hercules card with an EGA BIOS not set to monochrome (or none).
int disp_ProbeEga();
// 64 bytes of the VGA state, then 16 bytes of the functionality table it points to.
int disp_GetVgaState(unsigned char* buf80);
int disp_VgaHasMode13();
int disp_VgaHasMode12();
int disp_IsCompaq();
int disp_CompaqInternal();
int disp_ProbeAdapter();
int disp_ProbeMode(int code);
void disp_SetModeCode(int code);
