#pragma once

#include "checks/preflight/PreflightKind.h"
#include "checks/safezone/SafeZoneSnapshot.h"
#include "platform/RawValues.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

// The result of checking one file: its findings, each in a section with a
// status, and the readings every caller makes of them (the worst status,
// counts, the sections present, the verdict line and the text report).
// Plain values; any thread.
namespace tarnwick::Preflight {

// How a finding fares, from best to worst; the order is what `worst` means.
// Its raw value (0 to 3) is its JSON form.
enum class Status { pass, info, warn, fail };

inline int statusNumber(Status status)
{
    return int(status);
}
// None for anything but 0 to 3.
std::optional<Status> statusFromNumber(qint64 number);

// The group of a finding, in the order reports list them; its raw value is
// both its JSON form and its title. The first nine hold the rule groups'
// findings; the safe-zone check, the delivery-sheet check (its subtitle
// comparison and its other rows) and the brand check fill the last four.
class Section : public RawValueMembers<Section> {
public:
    enum Value {
        file, video, colour, picture, audio, loudness, duration, timecode, image,
        safeZone, subtitles, deliverySheet, brand,
    };

    static constexpr std::array<Value, 13> allCases{
        file, video, colour, picture, audio, loudness, duration, timecode, image,
        safeZone, subtitles, deliverySheet, brand,
    };

    constexpr Section(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

inline size_t qHash(Section value, size_t seed = 0)
{
    return ::qHash(int(Section::Value(value)), seed);
}

// One finding of one check. A text with nothing to say is empty.
struct Item {
    Section section = Section::file;
    QString code;     // upper-case words joined by "_"; profiles rate findings by it
    QString name;     // the check's short label
    QString value;    // what was found
    Status status = Status::pass;
    QString expected; // what the profile asks for
    QString fix;      // how to put it right
    QString note;

    // The code immediately followed by the name.
    QString id() const { return code + name; }

    friend bool operator==(const Item&, const Item&) = default;
};

} // namespace tarnwick::Preflight

// Its members move as bytes: the engine's list of findings grows without
// copying each.
Q_DECLARE_TYPEINFO(tarnwick::Preflight::Item, Q_RELOCATABLE_TYPE);

namespace tarnwick::Preflight {

// The item as one JSON object, its eight keys in field order.
QByteArray toJson(const Item& item);
// All eight keys are required, with their JSON types, a section title and a
// status from 0 to 3; other keys are ignored. Throws JsonReadError.
Item itemFromJson(QByteArrayView json);

struct Report {
    QUrl url;
    Kind kind = Kind::image;
    QString profileName;
    QList<Item> items;
    std::optional<SafeZoneSnapshot> safeZone;

    // A report is known by the file it is about.
    const QUrl& id() const { return url; }

    // The worst status among the items; pass for a report without items.
    Status overallStatus() const;
    qsizetype warnCount() const;
    qsizetype failCount() const;
    // The sections the items are in, each once, in the sections' order.
    QList<Section> presentSections() const;
    // The items of one section, in report order.
    QList<Item> itemsIn(Section section) const;
    // The one-line verdict: "PASS" (pass or info), "PASS with 2 warnings",
    // "FAIL (1 error)"; a failing report counts only its failing items.
    // The count phrase is localised, the words around it are not.
    QString summary() const;
    // The header line (file name, verdict, profile), then each section
    // present after an empty line: its title in capitals, a line per item
    // (status symbol, the name in a column of 22 UTF-16 units, the value)
    // and its expected, fix and note texts below the value. Lines are
    // joined by line feeds, with none at the end.
    QString plainText() const;

    friend bool operator==(const Report&, const Report&) = default;
};

} // namespace tarnwick::Preflight

namespace tarnwick {

template <>
struct RawValueTable<Preflight::Section> {
    static constexpr std::array<RawValue<Preflight::Section>, 13> entries{{
        {Preflight::Section::file, "File"},
        {Preflight::Section::video, "Video"},
        {Preflight::Section::colour, "Colour"},
        {Preflight::Section::picture, "Picture"},
        {Preflight::Section::audio, "Audio"},
        {Preflight::Section::loudness, "Loudness"},
        {Preflight::Section::duration, "Duration"},
        {Preflight::Section::timecode, "Timecode"},
        {Preflight::Section::image, "Image"},
        {Preflight::Section::safeZone, "Safe zone"},
        {Preflight::Section::subtitles, "Subtitles"},
        {Preflight::Section::deliverySheet, "Delivery sheet"},
        {Preflight::Section::brand, "Brand"},
    }};
};

} // namespace tarnwick
