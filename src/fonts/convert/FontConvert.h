#pragma once

#include "platform/RawValues.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The font converter's vocabulary: the containers a conversion writes, a
// font in memory as a flavor and its tables, and what a file's first bytes
// say it is. Plain values, any thread.
namespace tarnwick::FontConvert {

class Format : public RawValueMembers<Format> {
public:
    enum Value {
        desktop,  // a TrueType or OpenType file, whichever the outlines need
        woff2,
        woff,
    };

    static constexpr std::array<Value, 3> allCases{desktop, woff2, woff};

    constexpr Format(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

// "TTF / OTF", "WOFF2", "WOFF": the format's name in messages.
QString label(Format format);

// One font table: its tag (the four characters big-endian, "head" is
// 0x68656164) and its bytes, without alignment padding.
struct Table {
    std::uint32_t tag = 0;
    QByteArray data;

    bool operator==(const Table&) const = default;
};

// One font: the sfnt version or a web font's flavor field, and the tables
// in the order the reader found them (every writer sorts them itself).
struct Font {
    std::uint32_t flavor = 0;
    QList<Table> tables;

    bool operator==(const Font&) const = default;
};

// What a file's first bytes say it is.
enum class Container { sfnt, woff, woff2, collection, unrecognized };

// Fewer than 12 bytes are unrecognized; otherwise the first four decide:
// 0x00010000, "OTTO" or "true" an sfnt, "wOFF", "wOF2", "ttcf".
Container sniff(const QByteArray& bytes);

// The format a container already is, to refuse converting a file into it:
// none for a collection or an unrecognized file.
std::optional<Format> formatOf(Container container);

// "ttf", "otf", "woff", "woff2", "ttc", "otc": the files the converter
// takes, compared with an extension lower-cased. Built once, any thread.
const QSet<QString>& extensions();

} // namespace tarnwick::FontConvert

namespace tarnwick {

template <>
struct RawValueTable<FontConvert::Format> {
    using Format = FontConvert::Format;
    static constexpr std::array<RawValue<Format>, 3> entries{{
        {Format::desktop, "desktop"},
        {Format::woff2, "woff2"},
        {Format::woff, "woff"},
    }};
};

} // namespace tarnwick
