#pragma once

#include "checks/preflight/PreflightSheetTexts.h"
#include "checks/specs/SpecCheckResult.h"
#include "checks/specs/SpecTable.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The words of the preflight's folder-against-sheet panel: its chooser
// lines, the notes on what the sheet reader could not use, the sections'
// dots, a row's detail line and the opened row. Pure functions; the
// localised ones on the main thread.
namespace tarnwick::SpecPanelTexts {

// The chooser values: the file's or folder's name, else "Choose an .xlsx
// or .csv…" for the sheet and "—" for the folder.
QString sheetValue(const std::optional<QUrl>& sheet);
QString folderValue(const std::optional<QUrl>& folder);
// "Choose…" before a sheet is chosen, "Change…" after.
QString sheetButton(const std::optional<QUrl>& sheet);

// "12 deliverables in 3 sections".
QString countsLine(const SpecSheet::Table& table);

// "SHEET / 2 COLUMNS NOT CHECKED" and "“A”, “B” — not understood, so
// nothing in them is checked." (one column: "…in it…").
QString unusedColumnsCaption(qsizetype count);
QString unusedColumnsText(const QStringList& columns);
// "SHEET / 3 UNREADABLE CELLS".
QString unreadableCellsCaption(qsizetype count);

// A section's dot: ok when every row passes (a section without rows
// too), danger while one is missing, else warning.
PreflightSheetTexts::Tone dotTone(const SpecCheck::GroupSummary& group);
// "4 files checked in 3 s": the rows with a file (a file two rows take
// counts twice) and the check's seconds rounded to whole ones.
QString footnote(const SpecCheck::Result& result);

// What the row asks for, joined by " · ": "10–30 s" (one value when both
// ends agree, frame-rate style numbers), "1920×1080" (only with both
// sides), "≤ 50 MB", the subtitles, "logo top-left"; empty when none.
QString expectation(const SpecSheet::Row& row);
// "Row 7 · Social · Meta, TikTok", then " · " and the expectation when
// there is one; the separators stand for an empty group or no vendors.
// Like the sheet's own lines (SpecSheet::Warning::label), the same in
// every language.
QString detailLine(const SpecSheet::Row& row);
// The problem lines joined by line breaks, only for a row whose verdict
// is warn or fail; empty otherwise.
QString problemsText(const SpecCheck::RowResult& row);

// The first row known by `selected`, when it has a report; none else.
const SpecCheck::RowResult* opened(const SpecCheck::Result& result, const std::optional<QString>& selected);
// "FILE / " and the opened row's file name, or its row's name without
// one; a caption that looks itself up (Mono).
QString fileCaption(const SpecCheck::RowResult& row);
// "NOT IN THE SHEET / 2".
QString extrasCaption(qsizetype count);

} // namespace tarnwick::SpecPanelTexts
