// This file is built twice: once as it stands for every processor, and once
// through SigLipPassAvx2.cpp with AVX2 and FMA. Each build renames the matrix
// library's namespace, so its template instantiations are its own and the
// linker can never hand one build's code to the other.
#ifndef TARNWICK_SIGLIP_VARIANT
#define TARNWICK_SIGLIP_VARIANT baseline
#define TARNWICK_SIGLIP_EIGEN tarnwick_eigen_baseline
#endif
#define Eigen TARNWICK_SIGLIP_EIGEN
// The products are spread over threads here, by output columns: the
// library's own threaded product synchronises its threads by spinning,
// which stalls for whole seconds once the machine has more busy threads
// than cores.
#define EIGEN_DONT_PARALLELIZE

#include "search/semantic/SigLipPass.h"

#include <Eigen/Core>

#include <algorithm>
#include <cmath>

#ifndef TARNWICK_SIGLIP_AVX2
#include <QThread>
#endif

namespace tarnwick::SigLipPass {
namespace TARNWICK_SIGLIP_VARIANT {

const Kernels& variantKernels(int threads);

namespace {

using Matrix = Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using MatrixMap = Eigen::Map<Matrix>;
using ConstMatrixMap = Eigen::Map<const Matrix>;
using ConstRow = Eigen::Map<const Eigen::Matrix<float, 1, Eigen::Dynamic>>;

int threadCount = 1;

// Below this many multiply-adds a product is not worth a thread.
constexpr qint64 kWorkPerThread = qint64(1) << 21;

void linearInto(const Linear& linear, const float* in, qint64 rows, float* out)
{
    const ConstMatrixMap x(in, rows, linear.in);
    const ConstMatrixMap w(linear.weight.data(), linear.out, linear.in);
    MatrixMap y(out, rows, linear.out);
    const ConstRow bias(linear.bias.data(), linear.out);
    // Each thread takes its own band of output columns, so each packs only
    // its own rows of the weight and none waits for another.
    const qint64 parts = std::clamp<qint64>(rows * linear.out * linear.in / kWorkPerThread, 1,
                                            std::min<qint64>(threadCount, linear.out / 8 + 1));
#pragma omp parallel for num_threads(int(parts)) if (parts > 1)
    for (qint64 part = 0; part < parts; ++part) {
        // Bands of whole multiples of 8 columns keep the vector lanes full.
        const qint64 begin = (linear.out * part / parts) / 8 * 8;
        const qint64 end = part + 1 == parts ? linear.out : (linear.out * (part + 1) / parts) / 8 * 8;
        if (end <= begin)
            continue;
        auto band = y.middleCols(begin, end - begin);
        band.noalias() = x * w.middleRows(begin, end - begin).transpose();
        band.rowwise() += bias.segment(begin, end - begin);
    }
}

void normRows(const Norm& norm, float eps, float* x, qint64 rows, qint64 width)
{
    MatrixMap m(x, rows, width);
    const auto gain = ConstRow(norm.weight.data(), width).array();
    const auto shift = ConstRow(norm.bias.data(), width).array();
#pragma omp parallel for num_threads(threadCount) if (rows * width > 65536)
    for (qint64 r = 0; r < rows; ++r) {
        auto row = m.row(r).array();
        const float mean = row.mean();
        row -= mean;
        const float variance = row.square().mean();
        row = row * (1.0f / std::sqrt(variance + eps)) * gain + shift;
    }
}

// The tanh form of GELU the model was trained with.
void gelu(Matrix& h)
{
    constexpr float kScale = 0.7978845608028654f;  // √(2/π)
#pragma omp parallel for num_threads(threadCount) if (h.size() > 65536)
    for (qint64 r = 0; r < h.rows(); ++r) {
        auto x = h.row(r).array();
        x = 0.5f * x * (1.0f + (kScale * (x + 0.044715f * x.cube())).tanh());
    }
}

void softmaxRows(Matrix& scores)
{
    for (qint64 r = 0; r < scores.rows(); ++r) {
        auto row = scores.row(r).array();
        row = (row - row.maxCoeff()).exp();
        row /= row.sum();
    }
}

// Scaled dot-product attention of every head: q (queries × width) against
// k and v (keys × width) into ctx (queries × width).
void attend(const Matrix& q, const Matrix& k, const Matrix& v, qint64 heads, Matrix& ctx)
{
    const qint64 width = q.cols();
    const qint64 dim = width / heads;
    const float scale = 1.0f / std::sqrt(float(dim));
#pragma omp parallel for num_threads(threadCount) if (heads > 1 && k.rows() > 16)
    for (qint64 h = 0; h < heads; ++h) {
        Matrix scores = (q.middleCols(h * dim, dim) * k.middleCols(h * dim, dim).transpose()) * scale;
        softmaxRows(scores);
        ctx.middleCols(h * dim, dim).noalias() = scores * v.middleCols(h * dim, dim);
    }
}

void project(const Linear& linear, const Matrix& in, Matrix& out)
{
    out.resize(in.rows(), linear.out);
    linearInto(linear, in.data(), in.rows(), out.data());
}

void mlp(const Linear& fc1, const Linear& fc2, const Matrix& in, Matrix& out)
{
    Matrix hidden;
    project(fc1, in, hidden);
    gelu(hidden);
    project(fc2, hidden, out);
}

void encode(const Encoder& encoder, float* data, qint64 tokens)
{
    MatrixMap x(data, tokens, encoder.width);
    Matrix normed, q, k, v, ctx(tokens, encoder.width), update;
    for (const Block& block : encoder.blocks) {
        normed = x;
        normRows(block.norm1, encoder.eps, normed.data(), tokens, encoder.width);
        project(block.q, normed, q);
        project(block.k, normed, k);
        project(block.v, normed, v);
        attend(q, k, v, encoder.heads, ctx);
        project(block.o, ctx, update);
        x += update;

        normed = x;
        normRows(block.norm2, encoder.eps, normed.data(), tokens, encoder.width);
        mlp(block.fc1, block.fc2, normed, update);
        x += update;
    }
}

void pool(const Pooling& pooling, const Encoder& encoder, const float* hidden, qint64 tokens, float* out)
{
    const qint64 width = encoder.width;
    const Matrix tokensIn = ConstMatrixMap(hidden, tokens, width);
    const Matrix probe = ConstMatrixMap(pooling.probe.data(), 1, width);
    Matrix q, k, v, ctx(1, width), attended;
    project(pooling.q, probe, q);
    project(pooling.k, tokensIn, k);
    project(pooling.v, tokensIn, v);
    attend(q, k, v, encoder.heads, ctx);
    project(pooling.o, ctx, attended);

    Matrix normed = attended;
    normRows(pooling.norm, encoder.eps, normed.data(), 1, width);
    Matrix update;
    mlp(pooling.fc1, pooling.fc2, normed, update);
    MatrixMap(out, 1, width) = attended + update;
}

} // namespace

const Kernels& variantKernels(int threads)
{
    threadCount = threads;
    static const Kernels made{encode, linearInto, normRows, pool};
    return made;
}

} // namespace TARNWICK_SIGLIP_VARIANT

#ifndef TARNWICK_SIGLIP_AVX2
namespace avx2 {
const Kernels& variantKernels(int threads);
}

bool hasAvx2()
{
    static const bool answer = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    }();
    return answer;
}

const Kernels& kernels(Build build)
{
    static const int threads = std::max(1, QThread::idealThreadCount());
    return build == Build::avx2 ? avx2::variantKernels(threads) : baseline::variantKernels(threads);
}

const Kernels& kernels()
{
    static const Kernels& chosen = kernels(hasAvx2() ? Build::avx2 : Build::baseline);
    return chosen;
}
#endif

} // namespace tarnwick::SigLipPass
