#pragma once

#include "fonts/convert/FontConvert.h"
#include "media/audio/AudioSettings.h"
#include "media/convert/ConvertChoice.h"
#include "media/convert/MediaConvert.h"
#include "media/documents/DocumentConvert.h"
#include "media/images/ImageFormat.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The texts of the convert tool's option panels, decided from the targets
// and the files' names alone: no disk (what is installed is asked of the
// caller), any thread. Notes come back in English and are localised whole
// where they are shown, except the parts a note's rule translates itself.
namespace tarnwick::ConvertNotes {

// The pictures' note: the target's own note, then "transparency is
// flattened on white" for a JPEG, BMP or EPS target when a file may carry
// transparency, joined by " · "; none while the pictures go into one PDF.
std::optional<QString> imageNote(ImageFormat target, bool toPDF, const QList<QUrl>& files);
// Whether the pictures' panel offers a quality: a target that takes one,
// not going into one PDF.
bool showsQuality(ImageFormat target, bool toPDF);
// "90%": the quality in whole percent, halves away from zero; localised.
QString qualityText(double quality);

// The option titles, in English: "12 fps", "50%", "256 kbit/s", "150".
QString fpsTitle(double fps);
QString scaleTitle(double scale);
QString bitrateTitle(int bitsPerSecond);
QString dpiTitle(double dpi);
// "≈ 12.3 MB total", localised.
QString totalText(qint64 bytes);

// A sound target's note; none for WAV, AIFF, FLAC and CAF.
std::optional<QString> audioNote(MediaConvert::AudioFormat target);
// The sources' formats: their labels (WAV, MP3 …, or an unknown one's
// extension in upper case) once each, sorted, joined by ", "; four or more
// give "N formats".
QString audioSourceSummary(const QList<QUrl>& files);
// "From <summary>", then " · " and the target's note when it has one.
QString audioLine(const QList<QUrl>& files, MediaConvert::AudioFormat target);

// The documents' note for `target`; `isInstalled` tells whether a route's
// program (AppRoute::bundleID) is there. None when nothing needs saying.
std::optional<QString> documentNote(DocumentConvert::Format target, const QList<QUrl>& files,
                                    const std::function<bool(const QString&)>& isInstalled);
// The programs the documents' note may ask about: one per route it can name.
QStringList documentPrograms(const QList<QUrl>& files);

// The fonts' note: the target's purpose, how many files already have it
// (translated parts), and the collection remark.
QString fontNote(FontConvert::Format target, const QList<QUrl>& files);
// "TTF / OTF", "WOFF2", "WOFF".
QString fontLabel(FontConvert::Format format);

// The notes of the groups without options.
QString subtitlesNote();
QString modelsNote();

// A format menu's item: the title, and " — " with the subtitle when there
// is one.
QString menuItemText(const ConvertChoice& choice);
// The format menu button's text for a list of `count` choices: "Format"
// up to four, "Select format" from five on (which also shows a chevron).
QString formatMenuTitle(qsizetype count);
bool formatMenuHasChevron(qsizetype count);

// The result line's parts: "1 file created", "2 failed"; localised.
QString createdText(qsizetype outputs);
QString failedText(qsizetype failures);

} // namespace tarnwick::ConvertNotes
