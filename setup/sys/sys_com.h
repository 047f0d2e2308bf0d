// COM initialised for the span of one call, released only when it was taken.
#ifndef VARN_SETUP_SYS_COM_H
#define VARN_SETUP_SYS_COM_H

#include <objbase.h>

class ComScope {
public:
    ComScope() : hr(CoInitialize(NULL)) {}
    ~ComScope()
    {
        // S_OK and S_FALSE each take one reference; a thread already in
        // another apartment (RPC_E_CHANGED_MODE) took none.
        if (hr == S_OK || hr == S_FALSE)
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT hr;
};

#endif
