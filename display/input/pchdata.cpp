// The input state record both input layers share, and the controls they answer alike.
#include "display/input/pchdata.h"
#include "draw/tsk.h"

// Answers the control codes that read or change the one state record, so a sound switch set by one
// call is what a later query reports, and unknown codes are left to the caller as -1.
static_assert(sizeof(void*) != 4 || sizeof(_pchdata) == 53, "byte-packed, ending with the chain link");

_pchdata pchdatastruc;

int pch_CommonControl(_dig_hcmsg code, void* out)
{
    _pchdata& p = pchdatastruc;
    switch (code) {
    case DIG_HC_CLOSE:
        tsk_TermLock();
        return 1;
    case DIG_HC_HASMOUSE:
        return (int)p.mouse;
    case DIG_HC_GETSHAPE:
        // With no destination or no current shape nothing is written, yet the answer is still 1.
        if (out && p.shape)
            *(_mouseshape*)out = *p.shape;
        return 1;
    case DIG_HC_SOUNDON:
        p.soundon = 1;
        return 1;
    case DIG_HC_SOUNDOFF:
        p.soundon = 0;
        return 1;
    case DIG_HC_SOUNDQUERY:
        return (int)p.soundon;
    default:
        return -1;
    }
}
