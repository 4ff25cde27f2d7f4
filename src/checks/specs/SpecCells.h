#pragma once

#include "checks/specs/HeaderWords.h"
#include "checks/specs/SpecTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The recognised cells of one deliverable row read into its typed fields,
// each unreadable cell one warning; and the readers of the many ways sheets
// write a demand ("15–30 s", "1920 × 1080 px", "Video: 4 GB; XML: 1 MB",
// "−23 LUFS ±1", "EBU R128"). Numbers are ASCII digits: other digits do not
// read. Thread-safe; pure.
namespace tarnwick::SpecSheet {

// Fills `row`'s fields from its `cells`: vendor and ID first, then every
// other field in a fixed order; a cell that states nothing ("n/a", "TBD",
// "—", …) leaves its field as it was. Warnings name the row's line and the
// column's header text (headerText over `rows` and `header`).
void fill(Row& row, const QList<QStringList>& rows, const HeaderMap& header, QList<Warning>& warnings);

// The name trimmed and without one media or web file extension
// ("SPOT.mp4" → "SPOT"; "Brief.docx" and "SPOT.final" stay).
QString cleanName(const QString& name);

// The readers, each of a cell's text (they fold it themselves).
std::optional<SecondsRange> duration(const QString& text);
std::optional<double> clockSeconds(const QString& text);
std::optional<std::pair<int, int>> frameSize(const QString& text);

struct FileSize {
    enum class Kind { bytes, noLimit, none };
    Kind kind = Kind::none;
    qint64 bytes = 0;

    bool operator==(const FileSize&) const = default;
};
// A size beyond the signed 64-bit byte count is none.
FileSize fileSize(const QString& text);

// Empty when the text names none of the containers.
QStringList containers(const QString& text);
std::optional<double> bitrate(const QString& text);

struct Loudness {
    double target = 0;
    std::optional<double> tolerance;
    std::optional<double> truePeak;

    bool operator==(const Loudness&) const = default;
};
std::optional<Loudness> loudness(const QString& text);
std::optional<QString> aspect(const QString& text);
// Empty when the text names no colour space.
QStringList primaries(const QString& text);

} // namespace tarnwick::SpecSheet
