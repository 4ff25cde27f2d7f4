#pragma once

#include "capture/studio/CaptionLine.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <optional>

// A recording's caption lines as its side file key + ".transcript.json":
// a compact JSON array of {"start", "end", "text"} objects in list order.
// Any thread.
namespace tarnwick::StudioTranscript {

// The array; empty when a time is not finite (JSON has no such number).
QByteArray toJson(const QList<CaptionLine>& lines);
// None unless the text is an array whose every object has the three keys
// with their types (numbers, numbers, a string).
std::optional<QList<CaptionLine>> fromJson(const QByteArray& text);

// Writes the lines whole over the previous file, making the folder when
// missing; false, and logged, when they cannot be written, so an edit of
// the captions is never lost unnoticed.
bool save(const QList<CaptionLine>& lines, const QUrl& recording, const QUrl& folder);
// Queues `save` on the one thread that writes every recording's
// captions, after every write queued before: an edit per keystroke makes
// many writes of one file, and the last one queued is the one that stays.
// Returns at once; a failure is logged as `save` logs it.
void saveInTurn(QList<CaptionLine> lines, QUrl recording, QUrl folder);
// The saved lines; empty when there is no file or it does not read.
QList<CaptionLine> load(const QUrl& recording, const QUrl& folder);

} // namespace tarnwick::StudioTranscript
