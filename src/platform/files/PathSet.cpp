#include "platform/files/PathSet.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tarnwick {
namespace {

// Sixty-four bits of filter per path, one of them set, let about one
// outsider in sixty-four pass to the whole comparison, in a filter small
// enough to stay cached (a kilobyte for a hundred paths).
constexpr size_t kBitsPerPath = 64;
constexpr size_t kLeastBits = 1024;

// A mix of the path's length and its last sixteen bytes (all of a shorter
// path): at most two cache lines of the path read, whatever its length.
[[gnu::always_inline]] inline quint64 tailKey(const QByteArray& path)
{
    const size_t size = size_t(path.size());
    quint64 last = 0;
    quint64 before = 0;
    const char* bytes = path.constData();
    if (size >= 16) {
        std::memcpy(&last, bytes + size - 8, 8);
        std::memcpy(&before, bytes + size - 16, 8);
    } else if (size >= 8) {
        std::memcpy(&last, bytes + size - 8, 8);
        std::memcpy(&before, bytes, size - 8);
    } else if (size > 0) {
        std::memcpy(&last, bytes, size);
    }
    // One multiplication, its high half folded onto its low: every bit of
    // the key below 32 then depends on every byte read.
    const quint64 mixed = (last ^ std::rotl(before, 29) ^ (size * 0x9E3779B97F4A7C15ULL)) * 0xFF51AFD7ED558CCDULL;
    return mixed ^ (mixed >> 32);
}

} // namespace

PathSet::PathSet(QSet<QByteArray> paths) : paths_(std::move(paths))
{
    if (paths_.isEmpty())
        return;
    const size_t bits = std::bit_ceil(std::max(kLeastBits, size_t(paths_.size()) * kBitsPerPath));
    filter_.assign(bits / 64, 0);
    mask_ = bits - 1;
    for (const QByteArray& path : paths_) {
        const quint64 key = tailKey(path);
        const quint64 bit = key & mask_;
        filter_[bit / 64] |= quint64(1) << (bit % 64);
    }
}

bool PathSet::contains(const QByteArray& path) const
{
    if (filter_.empty())
        return false;
    const quint64 bit = tailKey(path) & mask_;
    return (filter_[bit / 64] >> (bit % 64) & 1) && paths_.contains(path);
}

} // namespace tarnwick
