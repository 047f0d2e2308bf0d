// Client of the product's auxiliary kernel driver QZDRVHLP: opening it (the
// service is created and started on demand) and its seven control requests.
#ifndef VARN_SETUP_DRV_CLIENT_H
#define VARN_SETUP_DRV_CLIENT_H

// Opens the driver's device; folder holds the driver file (null: the
// program's folder). Service failures are shown in message boxes.
bool drv_Open(const char* folder);

// True at once when not on Windows NT; false for a 32-bit process under
// 64-bit Windows; else drv_Open.
bool drv_CheckOpen(const char* folder);

// The output of the request, 0 when the driver cannot be reached.
unsigned drv_Control1(unsigned address, unsigned size);
unsigned drv_Control2(unsigned address, unsigned size);
unsigned drv_Control3(unsigned a, unsigned b);  // a failure closes the device
unsigned drv_Control4(unsigned a, unsigned* out);
unsigned drv_Control5(unsigned a);

// The 12-byte record of request 6.
struct drv_Record {
    unsigned words[3];
};
bool drv_Control6(const char* text, drv_Record* out);
unsigned drv_Control7(const void* in);  // 12 bytes

// Answers 1 and does nothing else.
int drv_Nop();

#endif
