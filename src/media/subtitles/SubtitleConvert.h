#pragma once

#include "platform/RawValues.h"
#include "platform/files/PlaceholderTest.h"

#include <QHashFunctions>
#include <QUrl>

#include <array>

// The subtitle formats a conversion writes and the test of whether a file is
// a subtitle file. Any thread.
namespace tarnwick::SubtitleConvert {

class Format : public RawValueMembers<Format> {
public:
    enum Value { srt, vtt, ass, sbv, lrc, ttml, sami };

    static constexpr std::array<Value, 7> allCases{srt, vtt, ass, sbv, lrc, ttml, sami};

    constexpr Format(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The raw value, but "smi" for sami.
    QString fileExtension() const;

private:
    Value value_;
};

inline size_t qHash(Format value, size_t seed = 0)
{
    return ::qHash(int(Format::Value(value)), seed);
}

// Whether the file is a subtitle file: by its lower-cased extension, and for
// "xml" and "sub", which other files use too, by its first 512 bytes (a TTML
// "<tt" element, a MicroDVD frame pair at the start). A placeholder of those
// two is no subtitle file and is not read; a file that cannot be read is none.
bool isSubtitle(const QUrl& url, const PlaceholderTest& isPlaceholder = {});
// The same with the file's lower-cased extension read by the caller, who
// tries it against several kinds of file.
bool isSubtitle(const QUrl& url, const QString& lowerExtension, const PlaceholderTest& isPlaceholder = {});

} // namespace tarnwick::SubtitleConvert

namespace tarnwick {

template <>
struct RawValueTable<SubtitleConvert::Format> {
    using Format = SubtitleConvert::Format;
    static constexpr std::array<RawValue<Format>, 7> entries{{
        {Format::srt, "srt"},
        {Format::vtt, "vtt"},
        {Format::ass, "ass"},
        {Format::sbv, "sbv"},
        {Format::lrc, "lrc"},
        {Format::ttml, "ttml"},
        {Format::sami, "sami"},
    }};
};

} // namespace tarnwick
