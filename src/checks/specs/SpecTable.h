#pragma once

#include "platform/Error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// A delivery sheet as read: one row per file a production must deliver,
// with the demands on it, the warnings met while reading, the columns no
// field recognised and the groups. Plain values; any thread.
namespace tarnwick::SpecSheet {

// The kinds of column the reader recognises, in their declared order.
enum class Field {
    id, vendor, name, duration, dimensions, maxSize, fps, codec, audio, subtitles,
    logo, note, container, bitrate, loudness, truePeak, aspect, safeZone, colorSpace,
};

inline constexpr std::size_t kFieldCount = std::size_t(Field::colorSpace) + 1;

// Every field, in declared order.
const QList<Field>& allFields();
// The field's name as written above ("maxSize", "colorSpace").
QString rawValue(Field field);
// The field whose raw value is exactly `raw` (case-sensitive); none else.
std::optional<Field> fieldFromRawValue(QStringView raw);

// A row's recognised cells by field: a slot for each field, so a row of
// a large sheet costs no allocation per cell beyond its text.
class FieldCells {
public:
    void insert(Field field, const QString& text)
    {
        texts_[std::size_t(field)] = text;
        present_ |= bit(field);
    }
    bool contains(Field field) const { return present_ & bit(field); }
    // The cell's text; an empty text when the row has none.
    QString value(Field field) const { return contains(field) ? texts_[std::size_t(field)] : QString(); }
    // The cell's text, or null when the row has none.
    const QString* find(Field field) const { return contains(field) ? &texts_[std::size_t(field)] : nullptr; }

    bool operator==(const FieldCells&) const = default;

private:
    static std::uint32_t bit(Field field) { return std::uint32_t(1) << int(field); }

    std::array<QString, kFieldCount> texts_;
    std::uint32_t present_ = 0;
};

// A closed range of seconds, lower ≤ upper; one duration has equal ends.
struct SecondsRange {
    double lower = 0;
    double upper = 0;

    bool operator==(const SecondsRange&) const = default;
};

// One deliverable. Absent optionals and empty texts or lists mean the
// sheet states nothing for them.
struct Row {
    QString sheet;   // the worksheet's name (a text table's file name without extension)
    int line = 0;    // the row's number in its worksheet, from 1, empty rows counted
    QString group;   // the group heading in force; the worksheet's name until a title row
    QString name;    // the expected file name, without one media or web extension
    QStringList vendors;
    QString id;
    std::optional<SecondsRange> duration;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<qint64> maxBytes;  // decimal units: 1 MB is 1,000,000 bytes
    std::optional<double> fps;
    QString codec;      // as written
    QString audio;      // as written
    QString subtitles;  // upper-cased
    std::optional<bool> logoTopLeft;
    QString note;       // the note column, then the unnamed columns after the last recognised one
    QStringList containers;  // of mp4, mov, mxf, m4v, webm, avi, mkv, gif, in that order
    std::optional<double> maxBitrateMbps;
    std::optional<double> loudness;           // LUFS, never positive
    std::optional<double> loudnessTolerance;  // LU
    std::optional<double> truePeak;           // dBTP, never positive
    std::optional<QString> aspect;            // "w:h" in lowest terms
    std::optional<bool> safeZone;
    QStringList primaries;  // of bt2020, bt709, p3, bt601, in that order
    FieldCells cells;  // each recognised column's trimmed text, when not empty

    // Whether the safe-zone check runs for the row's file: the sheet's own
    // yes or no, else whether the note mentions a safe zone (in English,
    // Czech or Russian, ignoring case and diacritics).
    bool wantsSafeZone() const;

    bool operator==(const Row&) const = default;
};

// One reading problem.
struct Warning {
    int line = 0;    // the line of the row concerned
    QString column;  // the column's header text as written, else the field's raw value
    QString text;    // the message, a complete phrase

    // "Row 7, column “Naming Convention”: no file name in this row — it is
    // skipped", the same in every language.
    QString label() const;

    bool operator==(const Warning&) const = default;
};

struct Table {
    QList<Row> rows;
    QList<Warning> warnings;
    QStringList unusedColumns;
    QStringList groups;

    bool operator==(const Table&) const = default;
};

// What ends reading a sheet file; the message names the file.
class Failure : public Error {
public:
    enum class Kind { noHeader, unsupported, googleLink };

    static Failure noHeader(const QString& fileName);
    static Failure unsupported(const QString& fileName);
    static Failure googleLink();

    Kind kind() const { return kind_; }

private:
    Failure(Kind kind, const QString& message) : Error(message), kind_(kind) {}

    Kind kind_;
};

} // namespace tarnwick::SpecSheet
