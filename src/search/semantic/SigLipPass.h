#pragma once

#include <QtGlobal>

#include <vector>

// The arithmetic of the image-text model's towers over weights already
// widened to floats: pre-norm transformer blocks, layer norms, linear maps
// and the attention-pooling head. Matrices are row-major, one token a row;
// a linear map's weight is [out × in], as the checkpoint stores it.
//
// The passes are built twice, for every x86-64 processor and for those with
// AVX2 and FMA; `kernels()` picks one once by asking the processor. Each
// build keeps its own copy of the matrix library, so the two never share an
// instantiation the linker could pick for the wrong processor.
namespace tarnwick::SigLipPass {

struct Linear {
    qint64 out = 0;
    qint64 in = 0;
    std::vector<float> weight;  // out × in
    std::vector<float> bias;    // out
};

struct Norm {
    std::vector<float> weight;
    std::vector<float> bias;
};

struct Block {
    Norm norm1;
    Linear q, k, v, o;
    Norm norm2;
    Linear fc1, fc2;
};

// The stack of blocks every tower runs, with what its attention and norms
// need.
struct Encoder {
    qint64 width = 0;
    qint64 heads = 1;
    float eps = 1e-6f;
    std::vector<Block> blocks;
};

// The vision tower's pooling: a learned probe attends over the tokens, then
// a norm and an MLP with a residual.
struct Pooling {
    std::vector<float> probe;  // width
    Linear q, k, v, o;
    Norm norm;
    Linear fc1, fc2;
};

struct Kernels {
    // Runs every block over `hidden` (tokens × width) in place.
    void (*encode)(const Encoder& encoder, float* hidden, qint64 tokens);
    // out (rows × linear.out) = in (rows × linear.in) · weightᵀ + bias.
    void (*linear)(const Linear& linear, const float* in, qint64 rows, float* out);
    // Normalises each of the rows of `x` (rows × width) in place.
    void (*norm)(const Norm& norm, float eps, float* x, qint64 rows, qint64 width);
    // The pooled vector (width) of `hidden` (tokens × width).
    void (*pool)(const Pooling& pooling, const Encoder& encoder, const float* hidden, qint64 tokens, float* out);
};

// Runs body(context, i) for every i below `count` on the pass's threads
// and the caller's, returning when all have run. Loops from several callers
// at once share the threads. Both builds call this one, which is built once.
void parallelFor(qint64 count, void* context, void (*body)(void* context, qint64 index));

enum class Build { baseline, avx2 };

// Whether this processor runs the AVX2 and FMA build.
bool hasAvx2();
// One build, its matrix products spread over at most
// QThread::idealThreadCount() threads. The AVX2 build only where hasAvx2().
const Kernels& kernels(Build build);
// The build for this processor.
const Kernels& kernels();

} // namespace tarnwick::SigLipPass
