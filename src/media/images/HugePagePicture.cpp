#include "media/images/HugePagePicture.h"

#include <sys/mman.h>

#include <cstdint>
#include <limits>

namespace tarnwick {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Below this the 4 KiB faults cost too little to be worth a mapping.
constexpr std::size_t kSmallest = std::size_t(8) << 20;

struct Mapping {
    void* base;
    std::size_t length;
};

void unmap(void* info)
{
    const auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->base, mapping->length);
    delete mapping;
}

} // namespace

QImage hugePagePicture(QSize size, QImage::Format format)
{
    const QImage::Format plain = format == QImage::Format_Invalid ? QImage::Format_ARGB32 : format;
    const int depth = QImage::toPixelFormat(plain).bitsPerPixel();
    if (size.isEmpty() || depth <= 0)
        return QImage(size, plain);
    // Each line ends on a 32-bit boundary, as QImage's own do.
    const std::uint64_t line = (std::uint64_t(size.width()) * std::uint64_t(depth) + 31) / 32 * 4;
    const std::uint64_t bytes = line * std::uint64_t(size.height());
    if (bytes < kSmallest || line > std::uint64_t(std::numeric_limits<int>::max())
        || bytes > std::numeric_limits<std::size_t>::max() - kHugePage)
        return QImage(size, plain);
    // One huge page more than needed, so that the picture can start on a
    // huge page boundary.
    const std::size_t length = std::size_t(bytes) + kHugePage;
    void* const base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return QImage(size, plain);
    const auto aligned = (reinterpret_cast<std::uintptr_t>(base) + kHugePage - 1) & ~(kHugePage - 1);
    auto* const start = reinterpret_cast<uchar*>(aligned);
    // A refusal leaves ordinary pages, which work as well, only slower.
    ::madvise(start, std::size_t(bytes), MADV_HUGEPAGE);
    auto* const mapping = new Mapping{base, length};
    QImage picture(start, size.width(), size.height(), qsizetype(line), plain, unmap, mapping);
    if (picture.isNull())
        unmap(mapping);
    return picture;
}

} // namespace tarnwick
