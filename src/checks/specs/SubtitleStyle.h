#pragma once

#include "checks/preflight/PreflightReport.h"
#include "checks/specs/TitleLook.h"

#include <QMap>
#include <QString>

#include <optional>

// Whether the burnt-in subtitles of the files that carry the same
// subtitles text look alike: size and position against the others of the
// same format, plate and colour against all the others. Pure; any thread.
namespace tarnwick::SpecCheck {

// What the check learnt of one row's subtitles.
struct SubtitleLooks {
    QString subtitles;            // the row's subtitles text, the group compared
    QString format;               // "1080×1920", a missing side as 0
    std::optional<TitleLook> look;  // the typical look of the file's titles; none found
    qsizetype frames = 0;         // how many frames were scanned
    bool scanned = true;          // false: the length was unknown, no frame was read

    friend bool operator==(const SubtitleLooks&, const SubtitleLooks&) = default;
};

// "1080×1920" for a row's width and height, a missing side as 0.
QString formatText(const std::optional<int>& width, const std::optional<int>& height);

// One "Subtitles" item per row name: not checked when its file was not
// scanned, a warning when no subtitles were found, info when no other file
// of its group shows any, else compared (texts compare exactly, so "EN"
// and "en" are two groups).
QMap<QString, Preflight::Item> subtitleStyleItems(const QMap<QString, SubtitleLooks>& table);

} // namespace tarnwick::SpecCheck
