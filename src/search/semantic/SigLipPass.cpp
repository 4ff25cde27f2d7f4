// This file is built twice: once as it stands for every processor, and once
// through SigLipPassAvx2.cpp with AVX2 and FMA. Each build renames the matrix
// library's namespace, so its template instantiations are its own and the
// linker can never hand one build's code to the other.
#ifndef TARNWICK_SIGLIP_VARIANT
#define TARNWICK_SIGLIP_VARIANT baseline
#define TARNWICK_SIGLIP_EIGEN tarnwick_eigen_baseline
#endif
#define Eigen TARNWICK_SIGLIP_EIGEN
// The products are spread over threads here (parallelFor), never by the
// library itself.
#define EIGEN_DONT_PARALLELIZE

#include "search/semantic/SigLipPass.h"

#include <Eigen/Core>

#include <algorithm>
#include <cmath>

#ifndef TARNWICK_SIGLIP_AVX2
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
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
constexpr qint64 kBandsPerThread = 4;

void linearInto(const Linear& linear, const float* in, qint64 rows, float* out)
{
    const ConstMatrixMap x(in, rows, linear.in);
    const ConstMatrixMap w(linear.weight.data(), linear.out, linear.in);
    MatrixMap y(out, rows, linear.out);
    const ConstRow bias(linear.bias.data(), linear.out);
    // Each band of output columns packs only its own rows of the weight and
    // waits for no other. There are a few bands a thread, taken as threads
    // come free, so a thread the system holds back delays one band, not the
    // whole product.
    const qint64 parts = std::clamp<qint64>(rows * linear.out * linear.in / kWorkPerThread, 1,
                                            std::min<qint64>(kBandsPerThread * threadCount, linear.out / 8 + 1));
    struct Band {
        const ConstMatrixMap& x;
        const ConstMatrixMap& w;
        MatrixMap& y;
        const ConstRow& bias;
        qint64 parts;
    } work{x, w, y, bias, parts};
    parallelFor(parts, &work, [](void* context, qint64 part) {
        const Band& band = *static_cast<Band*>(context);
        const qint64 out = band.w.rows();
        // Bands of whole multiples of 8 columns keep the vector lanes full.
        const qint64 begin = (out * part / band.parts) / 8 * 8;
        const qint64 end = part + 1 == band.parts ? out : (out * (part + 1) / band.parts) / 8 * 8;
        if (end <= begin)
            return;
        auto columns = band.y.middleCols(begin, end - begin);
        columns.noalias() = band.x * band.w.middleRows(begin, end - begin).transpose();
        columns.rowwise() += band.bias.segment(begin, end - begin);
    });
}

// Runs `each` over the rows of `m` in a few chunks a thread.
template <typename Each>
void forRows(Matrix& m, Each each)
{
    const qint64 chunks = m.size() > 65536 ? std::min<qint64>(m.rows(), kBandsPerThread * threadCount) : 1;
    struct Rows {
        Matrix& m;
        Each& each;
        qint64 chunks;
    } work{m, each, chunks};
    parallelFor(chunks, &work, [](void* context, qint64 chunk) {
        Rows& rows = *static_cast<Rows*>(context);
        const qint64 count = rows.m.rows();
        for (qint64 r = count * chunk / rows.chunks; r < count * (chunk + 1) / rows.chunks; ++r)
            rows.each(rows.m.row(r));
    });
}

void normRow(const Norm& norm, float eps, Eigen::Ref<Eigen::Matrix<float, 1, Eigen::Dynamic>> row)
{
    const auto gain = ConstRow(norm.weight.data(), row.size()).array();
    const auto shift = ConstRow(norm.bias.data(), row.size()).array();
    auto values = row.array();
    const float mean = values.mean();
    values -= mean;
    const float variance = values.square().mean();
    values = values * (1.0f / std::sqrt(variance + eps)) * gain + shift;
}

void normMatrix(const Norm& norm, float eps, Matrix& m)
{
    forRows(m, [&](auto row) { normRow(norm, eps, row); });
}

void normRows(const Norm& norm, float eps, float* x, qint64 rows, qint64 width)
{
    MatrixMap m(x, rows, width);
    for (qint64 r = 0; r < rows; ++r)
        normRow(norm, eps, m.row(r));
}

// The tanh form of GELU the model was trained with.
void gelu(Matrix& h)
{
    forRows(h, [](auto row) {
        constexpr float kScale = 0.7978845608028654f;  // √(2/π)
        auto x = row.array();
        x = 0.5f * x * (1.0f + (kScale * (x + 0.044715f * x.cube())).tanh());
    });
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
    // Few keys (the pooling probe's, a short phrase's) are not worth a
    // thread a head: then one call does every head.
    const qint64 chunks = k.rows() > 16 ? heads : 1;
    struct Heads {
        const Matrix& q;
        const Matrix& k;
        const Matrix& v;
        Matrix& ctx;
        qint64 heads;
        qint64 chunks;
        qint64 dim;
        float scale;
    } work{q, k, v, ctx, heads, chunks, dim, 1.0f / std::sqrt(float(dim))};
    parallelFor(chunks, &work, [](void* context, qint64 chunk) {
        Heads& at = *static_cast<Heads*>(context);
        const qint64 d = at.dim;
        const qint64 first = at.chunks == 1 ? 0 : chunk;
        const qint64 last = at.chunks == 1 ? at.heads : chunk + 1;
        for (qint64 head = first; head < last; ++head) {
            Matrix scores = (at.q.middleCols(head * d, d) * at.k.middleCols(head * d, d).transpose()) * at.scale;
            softmaxRows(scores);
            at.ctx.middleCols(head * d, d).noalias() = scores * at.v.middleCols(head * d, d);
        }
    });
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
        normMatrix(block.norm1, encoder.eps, normed);
        project(block.q, normed, q);
        project(block.k, normed, k);
        project(block.v, normed, v);
        attend(q, k, v, encoder.heads, ctx);
        project(block.o, ctx, update);
        x += update;

        normed = x;
        normMatrix(block.norm2, encoder.eps, normed);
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

namespace {

// One loop of parallelFor. Helpers hold it shared, so one that starts after
// the caller has returned finds nothing left and touches nothing else.
struct Loop {
    std::atomic<qint64> next{0};
    qint64 count = 0;
    void* context = nullptr;
    void (*body)(void*, qint64) = nullptr;
    std::atomic<qint64> done{0};
    std::mutex lock;
    std::condition_variable finished;
};

void runLoop(Loop& loop)
{
    qint64 ran = 0;
    for (qint64 index; (index = loop.next.fetch_add(1)) < loop.count; ++ran)
        loop.body(loop.context, index);
    if (ran > 0 && loop.done.fetch_add(ran) + ran == loop.count) {
        const std::lock_guard guard(loop.lock);
        loop.finished.notify_all();
    }
}

int passThreads()
{
    static const int threads = std::max(1, QThread::idealThreadCount());
    return threads;
}

// Threads that sleep while they wait: a spinning wait starves the other
// programs of a busy machine, and they in turn stall the pass.
QThreadPool& helpers()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(std::max(1, passThreads() - 1));
        return made;
    }();
    return *pool;
}

} // namespace

void parallelFor(qint64 count, void* context, void (*body)(void*, qint64))
{
    if (count <= 1 || passThreads() == 1) {
        for (qint64 index = 0; index < count; ++index)
            body(context, index);
        return;
    }
    auto loop = std::make_shared<Loop>();
    loop->count = count;
    loop->context = context;
    loop->body = body;
    const qint64 helping = std::min<qint64>(count, passThreads()) - 1;
    for (qint64 i = 0; i < helping; ++i)
        helpers().start([loop] { runLoop(*loop); });
    // The caller works too, so the loop ends even when every helper is busy
    // with another caller's loop.
    runLoop(*loop);
    std::unique_lock guard(loop->lock);
    loop->finished.wait(guard, [&] { return loop->done.load() == count; });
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
    return build == Build::avx2 ? avx2::variantKernels(passThreads()) : baseline::variantKernels(passThreads());
}

const Kernels& kernels()
{
    static const Kernels& chosen = kernels(hasAvx2() ? Build::avx2 : Build::baseline);
    return chosen;
}
#endif

} // namespace tarnwick::SigLipPass
