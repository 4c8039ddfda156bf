// The AVX2 build of the dummy-residue kernels (four double lanes, no fused multiply-add).
#define RESALM_KERNELS resalm_avx2
#include "resalm_kernels.cpp"
