#pragma once

#include "media/convert/ConvertGroup.h"
#include "media/convert/MediaConvert.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

class ConvertSheetModel;

// The words and labels of the convert view, worked out from the model and
// its job; no widget, so every rule can be checked on its own.
// Main thread (they read the model).
namespace ConvertViewText {

// The one-word state of the hero and the footer, first rule that holds:
// running: the whole run's progress as "13 %" (halves away from zero, not
// looked up); failures: "FAILED 2"; outputs: "DONE"; a destination
// problem: "WAITING"; files to convert: "READY"; else "WAITING".
QString statusWord(ConvertSheetModel& model);
// The signal orange while running, else the danger colour after failures,
// else the dim text colour.
QColor statusColor(ConvertSheetModel& model);
// "CONVERSION / 007".
QString eyebrow(qsizetype files);

// The source format on the card: the one upper-case extension the files
// share ("JPEG" reads "JPG"), "—" without files, "MIX" for several or none.
QString sourceLabel(const QList<QUrl>& files);
// "SOURCE / 12.4 MB".
QString sourceCaption(qint64 totalBytes);
// "PDF" for pictures into one PDF, the video target's short label, else the
// selected choice's title ("JPEG" reads "JPG"), "—" without one.
QString outputLabel(ConvertSheetModel& model);
// The video target's codec line, else "OUTPUT FORMAT".
QString outputCaption(ConvertSheetModel& model);
QString videoCaption(MediaConvert::VideoFormat format);

// "Images · 3".
QString groupSegment(ConvertGroup group, qsizetype files);
// "3 pages · one per image, sized by its dpi"; none while the switch is off.
std::optional<QString> combineNote(bool on, qsizetype pictures);

// "03 FILES / READY": the count phrase with the number at least two digits,
// upper-cased, and the state word.
QString idleText(qsizetype files, const QString& status);
// "Make PDF" for pictures into one PDF, else "Convert".
QString convertTitle(ConvertGroup group, bool imageToPDF);
// "Stop" while running, else "Close" once there are outputs, else "Cancel".
QString secondaryTitle(bool running, bool hasOutputs);
// "Converting a.png…"; the name left out when none is converting.
QString convertingText(const std::optional<QUrl>& current);

// The details line of the source header: nothing without files; for one
// file its details (when known) and its folder's name; for several the
// total size and the first file's folder ("%@ total · %@").
QString sourceDetails(const QList<QUrl>& files, const std::optional<QString>& details, qint64 totalBytes);
// The header's first line: the one file's name, else the group's count.
QString sourceTitle(ConvertGroup group, const QList<QUrl>& files);

} // namespace ConvertViewText
} // namespace tarnwick
