#pragma once

#include "media/documents/DocumentConvert.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

namespace tarnwick {
class CancelFlag;
}

// Conversions through LibreOffice headless: office documents exported to
// PDF, PPTX or XLSX, and text documents between the word-processing
// formats. Each run has a private profile folder, a deadline, a 4 GiB
// address-space limit and the caller's cancel; runs go one at a time. A
// source whose path is not UTF-8 is handed over as a private copy under a
// plain name (the file written is then named after the copy).
// Blocking; any thread but the main one.
namespace tarnwick::DocumentConvert {

struct OfficeRun {
    // How long one run may take before it and its children are stopped.
    std::chrono::milliseconds deadline = std::chrono::hours(1);
    // Set by whoever may stop the conversion; none when nobody can.
    std::shared_ptr<const CancelFlag> cancel{};
    // A text document's PDF export of its first page alone, as a preview
    // needs it: a long document's other pages are never written.
    bool firstPageOnly = false;
};

// Exports `source` to `target` through its application route (AppRoute.h)
// into `folder`, an empty folder the caller made for this run, and answers
// the path text of the file written there. Throws `unsupported` when no
// route exists, `needsApp` when no route's program is installed, and
// `failed` ("<source>: LibreOffice: <standard error>" or "…: export
// failed") when the program fails, writes nothing or runs past its
// deadline, and MediaConvert::ConvertError::cancelled once the run's cancel
// is set (LibreOffice and what it started are then ended at once).
QString exportWithApp(const QUrl& source, Format target, const QString& folder, const OfficeRun& run = {});

// The same for the conversions that need LibreOffice but no application
// route: text documents between word-processing formats, and spreadsheets
// through LibreOffice's own table filters.
QString convertWithOffice(const QUrl& source, Format target, const QString& folder, const OfficeRun& run = {});

} // namespace tarnwick::DocumentConvert
