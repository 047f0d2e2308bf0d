// Whether the processor has SSE2 (and AVX2), for the kit and drawing paths that have such a form.
#pragma once

// True on every processor Windows 8 and later runs on; the plain code serves the rest.
inline bool simd_HaveSse2()
{
    static const bool have = __builtin_cpu_supports("sse2");
    return have;
}

// True where the processor and the system's saved state both allow AVX2.
inline bool simd_HaveAvx2()
{
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
