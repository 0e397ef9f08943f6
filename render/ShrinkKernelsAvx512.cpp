// Built for AVX-512; used only where the processor has it.
#include "render/ShrinkKernelsImpl.h"

const ShrinkKernels& KernelsAvx512() {
    return kKernels;
}
