#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

// The words that stand for an enumeration's cases in JSON documents and
// settings. An enumeration class (one that wraps an `enum Value` and lists
// its `allCases`) states its words once, in a table placed right after it:
//
//     template <>
//     struct RawValueTable<TabColor> {
//         static constexpr std::array<RawValue<TabColor>, 2> entries{{
//             {TabColor::none, "none"},
//             {TabColor::red, "red"},
//         }};
//     };
//
// and derives from RawValueMembers to offer `rawValue()` and
// `fromRawValue(text)`. The table names every case once, in the order of
// `allCases`: the compiler refuses one that does not. A plain `enum class`
// may have a table too, with the free functions rawValue(value) and
// fromRawValue<Enum>(text); its table must name each case at most once.
// Only the exact word names a case.
namespace tarnwick {

template <typename Enum>
struct RawValue {
    Enum value;
    const char* text;
};

template <typename Enum>
struct RawValueTable;

// The case a value stands for: the wrapped `enum Value` of an enumeration
// class, the value itself for a plain enumeration.
template <typename Enum>
constexpr auto caseOf(Enum value)
{
    if constexpr (requires { typename Enum::Value; })
        return typename Enum::Value(value);
    else
        return value;
}

// True when Enum's table names each of Enum::allCases, in that order, and
// nothing else; for a plain enumeration, when it names no case twice.
template <typename Enum>
constexpr bool namesEveryCaseInOrder()
{
    constexpr auto& entries = RawValueTable<Enum>::entries;
    if constexpr (requires { Enum::allCases; }) {
        if (entries.size() != Enum::allCases.size())
            return false;
        for (std::size_t index = 0; index < entries.size(); ++index) {
            if (caseOf(entries[index].value) != Enum::allCases[index])
                return false;
        }
    } else {
        for (std::size_t first = 0; first < entries.size(); ++first) {
            for (std::size_t second = first + 1; second < entries.size(); ++second) {
                if (entries[first].value == entries[second].value)
                    return false;
            }
        }
    }
    return true;
}

template <typename Enum>
QString rawValue(Enum value)
{
    static_assert(namesEveryCaseInOrder<Enum>(), "a raw value table must name every case once");
    for (const RawValue<Enum>& entry : RawValueTable<Enum>::entries) {
        if (caseOf(entry.value) == caseOf(value))
            return QLatin1StringView(entry.text);
    }
    Q_UNREACHABLE();
}

template <typename Enum>
std::optional<Enum> fromRawValue(QStringView text)
{
    static_assert(namesEveryCaseInOrder<Enum>(), "a raw value table must name every case once");
    for (const RawValue<Enum>& entry : RawValueTable<Enum>::entries) {
        if (text == QLatin1StringView(entry.text))
            return entry.value;
    }
    return std::nullopt;
}

// The members an enumeration class gets from its table.
template <typename Enum>
class RawValueMembers {
public:
    static std::optional<Enum> fromRawValue(QStringView text)
    {
        return tarnwick::fromRawValue<Enum>(text);
    }

    QString rawValue() const { return tarnwick::rawValue(static_cast<const Enum&>(*this)); }
};

} // namespace tarnwick
