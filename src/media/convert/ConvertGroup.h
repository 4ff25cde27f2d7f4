#pragma once

#include "platform/RawValues.h"

#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

namespace tarnwick {

// The seven kinds of file the convert tool converts, in the order the first
// group is meant by; the raw value is the group's part of the conversion
// memory's keys.
class ConvertGroup : public RawValueMembers<ConvertGroup> {
public:
    enum Value { images, video, audio, documents, fonts, subtitles, models };

    static constexpr std::array<Value, 7> allCases{images, video, audio, documents, fonts, subtitles, models};

    constexpr ConvertGroup(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "Images", "Video" … localised; "3D" the same in every language.
    QString title() const;
    // "5 images", "1 video", "3 audio", "2 3d", through the count phrase.
    QString countText(qint64 count) const;

    // The group of a file, the first test that holds deciding: a picture
    // (an image format's extension or a further picture extension), a video
    // (which may read the first bytes of a ".ts"), a sound by extension, a
    // document (an ".xml" among them), a font by extension, a subtitle
    // file, a 3-D model; none for anything else. Reads at most a file's
    // first bytes; any thread.
    static std::optional<ConvertGroup> of(const QUrl& file);
    // The same with the file's lower-cased extension read by the caller,
    // who needs it again for the file's group.
    static std::optional<ConvertGroup> of(const QUrl& file, const QString& lowerExtension);

private:
    Value value_;
};

inline size_t qHash(ConvertGroup value, size_t seed = 0)
{
    return ::qHash(int(ConvertGroup::Value(value)), seed);
}

template <>
struct RawValueTable<ConvertGroup> {
    static constexpr std::array<RawValue<ConvertGroup>, 7> entries{{
        {ConvertGroup::images, "images"},
        {ConvertGroup::video, "video"},
        {ConvertGroup::audio, "audio"},
        {ConvertGroup::documents, "documents"},
        {ConvertGroup::fonts, "fonts"},
        {ConvertGroup::subtitles, "subtitles"},
        {ConvertGroup::models, "models"},
    }};
};

} // namespace tarnwick
