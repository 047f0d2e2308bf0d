// SetupVARN::CheckMemoryAndSpeed: memory size warning and the timed fill-and-verify test.
#include <cstdio>
#include "setup/pctest.h"
#include "setup/setup_varn.h"

namespace {

const double MinPhysicalBytes = 2000000000.0;
const uint32_t TestBytes = 500u * 1048576u;   // 'pctest 500 1'
const double RepeatBelowSeconds = 2.5;
const double MaxAverageSeconds = 1.0;

const char MemoryWarning[] =
    "Warning: Minimum recommended physical memory is 2 GBytes and this computer has only %g GBytes|"
    "Atenci\xA2" "n: La memoria m\xA1" "nima recomendada es de 2 GBytes y esta computadora s\xA2"
    "lo tiene %g GBytes";
const char MemoryError[] = "Warning: Memory error|Atenci\xA2" "n: Error de memoria";
const char SpeedWarning[] =
    "Warning: Speed test 'pctest 500 1' should take less than 1 second and this computer took %g seconds|"
    "Atenci\xA2" "n: El test de velocidad 'pctest 500 1' deber\xA1" "a tardar menos de 1 segundo y en esta "
    "computadora tard\xA2 %g segundos";
const char Title[] = "Halcyra VARN";

}  // namespace

// Warns about low memory, then times filling and verifying one test area. Only a false from Fill
// or Verify makes the result false; low memory, a slow computer and a failed allocation still give
// true.
bool SetupVARN::CheckMemoryAndSpeed()
{
    PcTest test;
    char text[512];
    double physical = (double)test.MemoryStatus().dwTotalPhys;
    if (physical < MinPhysicalBytes) {
        // The value goes in twice because each language half of the format has its own %g.
        snprintf(text, sizeof text, MemoryWarning, physical * 1e-9, physical * 1e-9);
        Prompt(text, Title);
    }
    // Without the test area there is nothing to measure.
    if (!test.Allocate(TestBytes)) return true;

    test.StartTimer();
    // Verify must get the same seed as Fill, since it generates the sequence again to compare.
    bool filled = test.Fill(0);
    bool verified = test.Verify(0);
    double t = test.StopTimer();
    if (!filled || !verified) {
        Prompt(MemoryError, Title);
        return false;
    }
    int passes = 1;
    // A pass of 0.499 s gives 5.0 / 0.5 + 0.5, cut to 10 passes. The added 0.001 keeps a time of
    // zero from dividing by zero and caps the count at 5000; just under 2.5 s still gives 2.
    if (t < RepeatBelowSeconds) {
        // A short first pass is repeated for about five seconds.
        passes = (int)(5.0 / (t + 0.001) + 0.5);
        test.StartTimer();
        for (int i = 0; i < passes; i++) {
            if (!test.Fill(0) || !test.Verify(0)) {
                Prompt(MemoryError, Title);
                return false;
            }
        }
        t = test.StopTimer();
    }
    // After a repeat, t covers only the repeated passes; otherwise passes is 1 and the average is
    // the first time.
    double average = t / passes;
    if (average >= MaxAverageSeconds) {
        snprintf(text, sizeof text, SpeedWarning, average, average);
        Prompt(text, Title);
    }
    return true;
}
