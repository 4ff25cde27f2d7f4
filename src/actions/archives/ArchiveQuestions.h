#pragma once

#include "core/fileops/ConfirmationQuestion.h"

#include <QList>
#include <QString>
#include <QStringList>

// The warnings the archive commands ask before they go on: before dropped
// files replace what an archive already holds, and before an incomplete set
// of parts is extracted. Texts only; any thread.
namespace tarnwick::Archive {

// "Replace 3 items in Photos.zip?" over the first fifteen member names in
// `clashes`, one a line, and a last line "…" when there are more; the
// confirming button is "Replace".
FileOps::ConfirmationQuestion replaceQuestion(const QStringList& clashes, const QString& archiveName);

// "Part 2 is not selected", or "Parts 2, 3 are not selected" for several
// numbers (`missing` ascending, not empty); the confirming button is
// "Extract Anyway".
FileOps::ConfirmationQuestion missingPartsQuestion(const QList<int>& missing);

} // namespace tarnwick::Archive
