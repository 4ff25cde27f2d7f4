#pragma once

#include "platform/RawValues.h"

#include <QHashFunctions>
#include <QString>

#include <array>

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

private:
    Value value_;
};

// Found by argument lookup, so sets of the value work.
inline size_t qHash(Algorithm value, size_t seed = 0)
{
    return ::qHash(int(Algorithm::Value(value)), seed);
}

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
