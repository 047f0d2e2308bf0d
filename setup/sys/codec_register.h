// Registration of the product's video codec.
#ifndef VARN_SETUP_CODEC_REGISTER_H
#define VARN_SETUP_CODEC_REGISTER_H

// Runs folder\regcodec.exe -blind from the system folder unless the codec
// is registered already.
bool codec_RunRegCodec(const char* folder);

// Self-registers the system's ir50_32.dll unless the codec is registered.
bool codec_RegisterIr50Dll();

#endif
