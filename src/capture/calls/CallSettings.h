#pragma once

#include <QUrl>

namespace tarnwick {

class Defaults;

// The call recorder's settings: which sources are recorded ("callMic",
// "callSystem", both on unless set off) and where calls are saved
// ("callFolder", else "Call Notes" in the Documents folder), and the
// language of their notes. Each is written the moment it changes.
namespace CallSettings {

bool recordsMic(const Defaults& defaults);
bool recordsSystem(const Defaults& defaults);
QUrl folder(const Defaults& defaults);

void setRecordsMic(Defaults& defaults, bool on);
void setRecordsSystem(Defaults& defaults, bool on);
// The folder's path; empty goes back to the default folder.
void setFolder(Defaults& defaults, const QString& path);

// The language the notes are written in ("notesLanguage"): a two-letter
// code, or "auto" (also when unset) for the language of the call.
QString notesLanguage(const Defaults& defaults);
void setNotesLanguage(Defaults& defaults, const QString& code);

} // namespace CallSettings
} // namespace tarnwick
