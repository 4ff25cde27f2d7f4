#pragma once

#include "llm/clients/OllamaClient.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// A folder name for a group of pictures alike in content ("Owls", "Night
// streets"), asked of the local vision model with one contact sheet of the
// group's first pictures.
namespace tarnwick::Agent {

// The most pictures on the sheet, the longest side of each and the width of
// a sheet's cell, in pixels.
inline constexpr int kNamerPictures = 6;
inline constexpr int kNamerPixels = 400;

// The instruction: a JSON answer {"name": ...} holding a plural noun of one
// to three words, capitalised, in Russian for "ru", Czech for "cs" and
// English for any other language code.
QString groupNamerPrompt(const QString& language);

// The name of the group: its first six files that give a picture (of at
// most 400 pixels; one without is passed over, later files are not tried)
// on one sheet, sent as a JPEG of quality 80 in the last user message with
// the count of all files ("12 pictures") and the answer's schema, then the
// answer's "name" cleaned (VoiceCommand::safeFolderName) with its first
// letter upper-cased. None when no picture loads, the request fails (the
// client's deadline and size cap apply) or the answer holds no usable
// name. The pictures are drawn on the work pool, the request is awaited on
// the calling thread.
QCoro::Task<std::optional<QString>> nameGroup(QList<QUrl> files, QString language, QString model,
                                              OllamaClient client);

} // namespace tarnwick::Agent
