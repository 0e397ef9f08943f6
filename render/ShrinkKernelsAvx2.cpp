// Built with -mavx2 -mfma; used only where the processor has both.
#include "render/ShrinkKernelsImpl.h"

const ShrinkKernels& KernelsAvx2() {
    return kKernels;
}
