#pragma once

#include "checks/preflight/PreflightReport.h"
#include "checks/specs/NearMiss.h"
#include "checks/specs/SpecTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The outcome of checking a folder of deliveries against a delivery sheet:
// per row the file found and its report, the files no row names, and the
// counts per group. Plain values; any thread.
namespace tarnwick::SpecCheck {

struct RowResult {
    // An unmatched file whose closest row this is.
    struct FileNearMiss {
        QUrl url;
        NearMiss miss;

        friend bool operator==(const FileNearMiss&, const FileNearMiss&) = default;
    };

    SpecSheet::Row row;
    std::optional<QUrl> file;                  // none: the deliverable is missing
    std::optional<Preflight::Report> report;   // none until the file is checked
    std::optional<FileNearMiss> nearMiss;      // only on a row without a file

    // A row result is known by its row's name.
    const QString& id() const { return row.name; }

    // fail without a file, info with a file not yet checked, else the
    // report's worst status.
    Preflight::Status status() const;
    // "missing" (with " — ", the near-missing file's name, ": " and the
    // suggestion when there is one) for a row without a file; else a line
    // "name: value" for each warn or fail item of its report.
    QStringList problems() const;

    friend bool operator==(const RowResult&, const RowResult&) = default;
};

// A file no row names, with the missing row it most nearly matches.
struct Extra {
    QUrl url;
    std::optional<NearMiss> nearMiss;

    friend bool operator==(const Extra&, const Extra&) = default;
};

struct GroupSummary {
    QString name;
    int total = 0;      // rows of the group
    int delivered = 0;  // of them with a file
    int passing = 0;    // of them with a file and no failing item

    // "Social — 3 of 5 delivered, 2 passing", the same in every language.
    QString line() const;

    friend bool operator==(const GroupSummary&, const GroupSummary&) = default;
};

struct Result {
    QList<RowResult> rows;  // one per row of the table, in its order
    QList<Extra> extras;    // in the candidates' order
    QList<SpecSheet::Warning> warnings;
    QStringList unusedColumns;
    QList<GroupSummary> groups;
    double seconds = 0;  // how long the check took

    friend bool operator==(const Result&, const Result&) = default;
};

} // namespace tarnwick::SpecCheck
