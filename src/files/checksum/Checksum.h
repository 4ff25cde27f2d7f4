#pragma once

#include "platform/RawValues.h"

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tarnwick {

namespace Checksum {

// The digest algorithms of the checksum tool, in the order the tool offers
// them; stored by raw value.
class Algorithm : public RawValueMembers<Algorithm> {
public:
    enum Value { md2, md4, md5, sha1, sha224, sha256, sha384, sha512 };

    static constexpr std::array<Value, 8> allCases{md2, md4, md5, sha1, sha224, sha256, sha384, sha512};

    constexpr Algorithm(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The name shown to the user: "MD5", "SHA-1", "SHA-256" …
    QString title() const;
    // Hexadecimal digits of a digest: 32 for the MD family, 40 for SHA-1 …
    int hexLength() const;
    // MD2, MD4, MD5 and SHA-1: good for matching a list, not for proving
    // that a file was not tampered with.
    bool isWeak() const;

private:
    Value value_;
};

// Found by argument lookup, so sets of the value work.
inline size_t qHash(Algorithm value, size_t seed = 0)
{
    return ::qHash(int(Algorithm::Value(value)), seed);
}

// One line of a checksum list: the digest (lower-case hexadecimal, never
// empty) and the file name the line gives, if any.
struct ListEntry {
    QString hash;
    std::optional<QString> name;
    bool operator==(const ListEntry&) const = default;
};

// The text lower-cased with everything but hexadecimal digits dropped, so a
// pasted digest in capitals or in spaced groups compares equal.
QString normalizedHex(const QString& text);

// The algorithms whose digests have this many hexadecimal digits, in the
// order of Algorithm::allCases; none for any other length.
std::vector<Algorithm> algorithms(int hexLength);

// One line of a list as the common tools write it: "ALG (name) = hex",
// "hex  name" or "hex *name", or a bare digest; none when it holds no digest.
// A line that begins with a backslash has its name escaped, as sha256sum
// writes a name holding a backslash or a line break: "\\", "\n", "\r".
std::optional<ListEntry> parseLine(const QString& line);

// The line of `name` in a list, "hex  name", escaped the same way when the
// name holds a backslash or a line break, so sha256sum -c reads it back.
QString listLine(const QString& hash, const QString& name);

// Every line of the text that holds a digest, in order; any line break ends
// a line.
std::vector<ListEntry> parseList(const QString& text);

} // namespace Checksum

template <>
struct RawValueTable<Checksum::Algorithm> {
    static constexpr std::array<RawValue<Checksum::Algorithm>, 8> entries{{
        {Checksum::Algorithm::md2, "md2"},
        {Checksum::Algorithm::md4, "md4"},
        {Checksum::Algorithm::md5, "md5"},
        {Checksum::Algorithm::sha1, "sha1"},
        {Checksum::Algorithm::sha224, "sha224"},
        {Checksum::Algorithm::sha256, "sha256"},
        {Checksum::Algorithm::sha384, "sha384"},
        {Checksum::Algorithm::sha512, "sha512"},
    }};
};

} // namespace tarnwick
