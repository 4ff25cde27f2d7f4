/*
 * Reads and writes the call recording choices in Defaults, one key for each. Getters supply a
 * default when nothing is stored, and setters store what they are given unchecked, so the handling
 * of empty text lies in the getters.
 */
#include "capture/calls/CallSettings.h"

#include "platform/store/Defaults.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace tarnwick::CallSettings {

namespace {

const QString kMic = u"callMic"_s;
const QString kSystem = u"callSystem"_s;
const QString kFolder = u"callFolder"_s;
const QString kNotesLanguage = u"notesLanguage"_s;

} // namespace

// Both sources are recorded until the user turns one off.
bool recordsMic(const Defaults& defaults) { return defaults.boolean(kMic).value_or(true); }

bool recordsSystem(const Defaults& defaults) { return defaults.boolean(kSystem).value_or(true); }

QUrl folder(const Defaults& defaults)
{
    // An empty path counts as unset, so storing one through setFolder brings back "Call Notes" in
    // the documents folder. The folder is not created here.
    if (const std::optional<QString> stored = defaults.text(kFolder); stored && !stored->isEmpty())
        return QUrl::fromLocalFile(*stored);
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               + u"/Call Notes"_s);
}

void setRecordsMic(Defaults& defaults, bool on) { defaults.set(kMic, on); }

void setRecordsSystem(Defaults& defaults, bool on) { defaults.set(kSystem, on); }

void setFolder(Defaults& defaults, const QString& path) { defaults.set(kFolder, path); }

QString notesLanguage(const Defaults& defaults)
{
    const std::optional<QString> stored = defaults.text(kNotesLanguage);
    // Callers never get an empty code: a missing or empty one reads "auto".
    return stored && !stored->isEmpty() ? *stored : u"auto"_s;
}

void setNotesLanguage(Defaults& defaults, const QString& code) { defaults.set(kNotesLanguage, code); }

} // namespace tarnwick::CallSettings
