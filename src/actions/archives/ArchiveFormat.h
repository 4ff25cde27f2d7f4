#pragma once

#include "platform/RawValues.h"

#include <QString>

#include <array>

namespace tarnwick {

// The formats the program creates archives in. The raw value names a format
// in text (a plan step, a setting); only the exact word does, so "7z" and
// "ZIP" name none.
class ArchiveFormat : public RawValueMembers<ArchiveFormat> {
public:
    enum Value { zip, tar, tgz, tbz2, txz, sevenZip, dmg };

    static constexpr std::array<Value, 7> allCases{zip, tar, tgz, tbz2, txz, sevenZip, dmg};

    constexpr ArchiveFormat(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The extension a new archive gets, without its dot ("tar.gz").
    QString fileExtension() const;
    // The upper-case name shown to the user ("TAR.GZ").
    QString label() const;

private:
    Value value_;
};

template <>
struct RawValueTable<ArchiveFormat> {
    static constexpr std::array<RawValue<ArchiveFormat>, 7> entries{{
        {ArchiveFormat::zip, "zip"},
        {ArchiveFormat::tar, "tar"},
        {ArchiveFormat::tgz, "tgz"},
        {ArchiveFormat::tbz2, "tbz2"},
        {ArchiveFormat::txz, "txz"},
        {ArchiveFormat::sevenZip, "sevenZip"},
        {ArchiveFormat::dmg, "dmg"},
    }};
};

} // namespace tarnwick
