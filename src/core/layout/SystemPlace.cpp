/*
 * Maps each system place to a translated label and to a file URL. The user's data folder and the
 * Trash both hang off XdgFolders::dataHome, so they move together when it changes, while the other
 * paths are fixed. No check is made here that a folder exists.
 */
#include "core/layout/SystemPlace.h"

#include "platform/files/NativePath.h"
#include "platform/store/XdgFolders.h"
#include "platform/text/Localization.h"

namespace tarnwick {

QString SystemPlace::label() const
{
    switch (value_) {
    case applications: return localized(QStringLiteral("Applications"));
    case library: return localized(QStringLiteral("Shared Data"));
    case userLibrary: return localized(QStringLiteral("Your Data"));
    case tmp: return localized(QStringLiteral("tmp"));
    case trash: return localized(QStringLiteral("Trash"));
    }
    Q_UNREACHABLE();
}

QUrl SystemPlace::url() const
{
    switch (value_) {
    case applications: return fileURL(QStringLiteral("/usr/share/applications"));
    case library: return fileURL(QStringLiteral("/usr/share"));
    case userLibrary: return fileURL(XdgFolders::dataHome());
    case tmp: return fileURL(QStringLiteral("/tmp"));
    // The trashed items themselves lie in "files"; the freedesktop.org layout keeps their records
    // beside it in "info".
    case trash: return fileURL(XdgFolders::dataHome() + QStringLiteral("/Trash/files"));
    }
    Q_UNREACHABLE();
}

} // namespace tarnwick
