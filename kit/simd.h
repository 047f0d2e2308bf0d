// Whether the processor has SSE2, for the kit and drawing paths that have an SSE2 form.
#pragma once

// True on every processor Windows 8 and later runs on; the plain code serves the rest.
inline bool simd_HaveSse2()
{
    static const bool have = __builtin_cpu_supports("sse2");
    return have;
}
