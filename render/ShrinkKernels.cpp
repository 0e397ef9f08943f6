/*
 * Chooses the shrink kernels for this processor at run time. HasVectorUnit asks the CPU for the
 * features each unit's build relies on. BestVectorUnit takes the first unit found, trying AVX-512
 * before AVX2. KernelsFor hands back that unit's table, or the portable one built in this file.
 */
#include "render/ShrinkKernelsImpl.h"

#ifdef TOBARO_X86_VECTOR_UNITS
const ShrinkKernels& KernelsAvx2();
const ShrinkKernels& KernelsAvx512();
#endif

bool HasVectorUnit(VectorUnit unit) {
#ifdef TOBARO_X86_VECTOR_UNITS
    switch (unit) {
    case VectorUnit::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw");
    case VectorUnit::Avx2: return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case VectorUnit::None: return true;
    }
#endif
    // Without the x86 units compiled in, only None is reported as present.
    return unit == VectorUnit::None;
}

VectorUnit BestVectorUnit() {
    // Detected once per process; later calls return the cached choice.
    static const VectorUnit best = HasVectorUnit(VectorUnit::Avx512) ? VectorUnit::Avx512
                                   : HasVectorUnit(VectorUnit::Avx2) ? VectorUnit::Avx2
                                                                     : VectorUnit::None;
    return best;
}

const ShrinkKernels& KernelsFor(VectorUnit unit) {
#ifdef TOBARO_X86_VECTOR_UNITS
    if (unit == VectorUnit::Avx512) return KernelsAvx512();
    if (unit == VectorUnit::Avx2) return KernelsAvx2();
#endif
    (void)unit;
    return kKernels;
}
