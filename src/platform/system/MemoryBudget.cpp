#include "platform/system/MemoryBudget.h"

#include <QByteArray>

#include <charconv>
#include <optional>

#include <unistd.h>

namespace tarnwick {
namespace {

// The strict whole-number reading: from_chars takes no sign or blank, so the
// optional sign is handled here and everything must be consumed.
std::optional<quint64> gibibytes(const QByteArray& text)
{
    QByteArrayView digits = text;
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits = digits.sliced(1);
    }
    if (digits.isEmpty() || digits.front() < '0' || digits.front() > '9')
        return std::nullopt;
    quint64 value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    if (negative && value != 0)
        return std::nullopt;
    return value;
}

quint64 physicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? quint64(pages) * quint64(pageSize) : 0;
}

} // namespace

quint64 effectiveMemoryBytes()
{
    const std::optional<quint64> value = gibibytes(qgetenv("VL_MEMORY_GB"));
    // A value whose bytes overflow 64 bits is as unusable as a malformed one.
    if (value && *value > 0 && *value <= (~quint64(0) >> 30))
        return *value << 30;
    return physicalMemory();
}

} // namespace tarnwick
