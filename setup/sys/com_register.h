// Self-registration of COM server DLLs (the product's filters).
#ifndef VARN_SETUP_COM_REGISTER_H
#define VARN_SETUP_COM_REGISTER_H

// Registers (or unregisters) every DLL of the list; a DLL that fails does
// not stop the others. True when all succeeded.
bool com_RegisterServers(const char** dlls, int count, bool do_register);

bool com_RegisterServer(const char* dll);
bool com_UnregisterServer(const char* dll);

#endif
