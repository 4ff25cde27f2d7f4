#include "platform/text/FixedDecimals.h"

#include <array>
#include <charconv>

namespace tarnwick {

QString fixedDecimals(double value, int decimals)
{
    // The longest double has 309 digits before the point.
    std::array<char, 309 + 2 + 17 + 1> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed,
                                   decimals);
    return QString::fromLatin1(digits.data(), end.ptr - digits.data());
}

} // namespace tarnwick
