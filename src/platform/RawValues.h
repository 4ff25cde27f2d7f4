#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

namespace tarnwick {

// The words that stand for an enumeration's cases in JSON documents and
// settings, one per case in case order. Only the exact word names a case.
template <typename Enum, std::size_t N>
class RawValues {
public:
    constexpr explicit RawValues(std::array<const char*, N> words) : words_(words) {}

    QString text(Enum value) const { return QLatin1StringView(words_[std::size_t(value)]); }

    std::optional<Enum> value(QStringView text) const
    {
        for (std::size_t index = 0; index < N; ++index) {
            if (text == QLatin1StringView(words_[index]))
                return Enum(index);
        }
        return std::nullopt;
    }

private:
    std::array<const char*, N> words_;
};

} // namespace tarnwick
