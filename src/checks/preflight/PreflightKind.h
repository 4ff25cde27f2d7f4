#pragma once

#include "platform/RawValues.h"
#include "platform/files/PlaceholderTest.h"

#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

// Whether a file is something a preflight checks, and as what: told by its
// name, except that a ".ts" file must show the transport-stream sync bytes.
// No state; any thread.
namespace tarnwick::Preflight {

// The kind of media a report or a set of measurements is about; its raw
// value is also its JSON form.
class Kind : public RawValueMembers<Kind> {
public:
    enum Value { image, video, audio };

    static constexpr std::array<Value, 3> allCases{image, video, audio};

    constexpr Kind(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

inline size_t qHash(Kind value, size_t seed = 0)
{
    return ::qHash(int(Kind::Value(value)), seed);
}

// The first that holds: an image when the image converter knows the
// format by its extension (any letter case); a video when the media
// conversion's video test passes (a local ".ts" is read for its sync bytes,
// one `isPlaceholder` marks is judged by name alone); audio for an audio
// extension; otherwise none. A file without an extension has no kind.
std::optional<Kind> kind(const QUrl& file, const PlaceholderTest& isPlaceholder = {});

// The files among `files` that have a kind, in their order.
QList<QUrl> checkableFiles(const QList<QUrl>& files, const PlaceholderTest& isPlaceholder = {});
// Whether checkableFiles would hold any file; it stops at the first, so a
// menu asking about a whole big folder's selection looks at one file.
bool anyCheckable(const QList<QUrl>& files, const PlaceholderTest& isPlaceholder = {});

} // namespace tarnwick::Preflight

namespace tarnwick {

template <>
struct RawValueTable<Preflight::Kind> {
    static constexpr std::array<RawValue<Preflight::Kind>, 3> entries{{
        {Preflight::Kind::image, "image"},
        {Preflight::Kind::video, "video"},
        {Preflight::Kind::audio, "audio"},
    }};
};

} // namespace tarnwick
