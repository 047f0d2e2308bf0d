// Containers run inside each other one level deeper than allowed, with the real fatal reporter
// (box, then exit 1).
#include <stdio.h>
#include "patwin.h"
#include "window/container/childwin.h"

using namespace winfix;

int main()
{
    if (!start(200, 150))
        return 3;
    err_SetHookRecord(nullptr);
    _opbox b = {0, 100, 0, 100};
    Childwin* top = static_cast<Childwin*>(Win::PixOpen(&Childwin::Factory, &b, nullptr));
    Childwin* cw = top;
    for (int i = 0; i <= Childwin::MAXNEST; i++) {
        Childwin* next = static_cast<Childwin*>(Win::PixOpen(&Childwin::Factory, &b, nullptr));
        childwin_Attach(cw, next, 1, nullptr);
        cw = next;
    }
    int result = -1;
    top->Go(&result);
    printf("returned %d\n", result);
    return 0;
}
