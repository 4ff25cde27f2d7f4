// The model's passes for processors with AVX2 and FMA (the build adds
// -mavx2 -mfma to this file alone); SigLipPass.cpp picks it at run time.
#define TARNWICK_SIGLIP_AVX2
#define TARNWICK_SIGLIP_VARIANT avx2
#define TARNWICK_SIGLIP_EIGEN tarnwick_eigen_avx2
#include "search/semantic/SigLipPass.cpp"
