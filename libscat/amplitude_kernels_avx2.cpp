// The vector kernels of the amplitude algebra built for processors with AVX2 (four double lanes,
// no fused multiply-add): the source of amplitude_kernels.cpp with its own table.
#define AMPLITUDE_KERNELS avx2_amplitude_kernels
#include "amplitude_kernels.cpp"
