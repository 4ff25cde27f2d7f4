#pragma once

#include "platform/RawValues.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>

namespace tarnwick {

// One on-screen mark of a studio edit: a text, an arrow, a picture or a
// blurred box, shown from `start` to `end` (recording seconds, both ends
// included) between two points in unit coordinates of the picture.
struct StudioMark {
    enum class Kind { text, arrow, image, blur };
    enum class Motion { none, fade, pop, slide };

    QUuid id;
    Kind kind = Kind::text;
    double start = 0;
    double end = 0;
    double x = 0;
    double y = 0;
    double x2 = 0;
    double y2 = 0;
    QString text;
    quint32 color = 0;  // 0xRRGGBB
    std::optional<QString> imagePath;
    Motion motion = Motion::none;
    double scale = 1;

    // How far the mark is shown at `time`, 0…1: 0 outside its span, 1
    // inside without motion, else a straight rise over its first quarter
    // second and a fall over its last (half its length when shorter).
    double presence(double time) const;

    // Every field under its name; the id as upper-case UUID text, the
    // colour as an unsigned integer, kind and motion as raw texts, no
    // imagePath when none.
    QJsonObject toJson() const;
    // None when a key is missing or mistyped (imagePath may be missing or
    // null), a raw text names no case, or the colour is no 32-bit unsigned
    // integer.
    static std::optional<StudioMark> fromJson(const QJsonValue& value);

    friend bool operator==(const StudioMark&, const StudioMark&) = default;
};

template <>
struct RawValueTable<StudioMark::Kind> {
    static constexpr std::array<RawValue<StudioMark::Kind>, 4> entries{{
        {StudioMark::Kind::text, "text"},
        {StudioMark::Kind::arrow, "arrow"},
        {StudioMark::Kind::image, "image"},
        {StudioMark::Kind::blur, "blur"},
    }};
};

template <>
struct RawValueTable<StudioMark::Motion> {
    static constexpr std::array<RawValue<StudioMark::Motion>, 4> entries{{
        {StudioMark::Motion::none, "none"},
        {StudioMark::Motion::fade, "fade"},
        {StudioMark::Motion::pop, "pop"},
        {StudioMark::Motion::slide, "slide"},
    }};
};

} // namespace tarnwick
