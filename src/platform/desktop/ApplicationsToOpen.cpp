/*
 * Turns a file's name into the list of desktop applications that can open it. A process-wide table
 * keyed by extension is asked first; on a miss the name's MIME type goes to GIO, whose answers are
 * reduced to distinct entries on disk and stored in the table. The lock covers the table alone and
 * not the GIO work, so a slow lookup holds up no caller whose extension is already known.
 */
#include "platform/desktop/ApplicationsToOpen.h"

#include "platform/files/NativePath.h"

#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <optional>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace tarnwick {
namespace {

// An application GIO answered that has a desktop entry on disk; anything
// else (an application GIO made up for a command line) cannot be launched
// by its entry and is left out.
std::optional<DesktopApplication> described(GAppInfo* info)
{
    if (!info || !G_IS_DESKTOP_APP_INFO(info))
        return std::nullopt;
    GDesktopAppInfo* desktop = G_DESKTOP_APP_INFO(info);
    const char* file = g_desktop_app_info_get_filename(desktop);
    if (!file)
        return std::nullopt;
    DesktopApplication application;
    application.entry = fileURL(QByteArray(file));
    const char* name = g_app_info_get_name(info);
    application.name = name ? QString::fromUtf8(name) : QFileInfo(QString::fromUtf8(file)).completeBaseName();
    // GIO hands over this string as a new allocation, hence the g_free; the file name and the
    // display name above are borrowed from `info` and must not be freed.
    if (char* icon = g_desktop_app_info_get_string(desktop, "Icon")) {
        application.icon = QString::fromUtf8(icon);
        g_free(icon);
    }
    return application;
}

QList<DesktopApplication> lookUp(const QString& mimeType)
{
    const QByteArray type = mimeType.toUtf8();
    QList<DesktopApplication> found;
    QSet<QUrl> seen;
    // The preferred application is added before the full list, so it stays at the front and its
    // repeat further down is dropped by `seen`.
    const auto add = [&](GAppInfo* info) {
        if (std::optional<DesktopApplication> application = described(info);
            application && !seen.contains(application->entry)) {
            seen.insert(application->entry);
            found.append(*application);
        }
    };
    if (GAppInfo* preferred = g_app_info_get_default_for_type(type.constData(), FALSE)) {
        add(preferred);
        g_object_unref(preferred);
    }
    GList* all = g_app_info_get_all_for_type(type.constData());
    for (GList* node = all; node; node = node->next)
        add(G_APP_INFO(node->data));
    // The list and a reference to each element belong to the caller; `found` holds copies only, so
    // both can go here.
    g_list_free_full(all, g_object_unref);
    return found;
}

} // namespace

QList<DesktopApplication> applicationsToOpen(const QUrl& file)
{
    static QMutex lock;
    static QHash<QString, QList<DesktopApplication>> byExtension;
    const QString name = file.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // "Report.PDF" gives "pdf"; "README" (no dot, -1) and ".profile" (dot at 0) both give the
    // empty key.
    const QString extension = dot > 0 ? name.sliced(dot + 1).toLower() : QString();
    {
        QMutexLocker locked(&lock);
        if (const auto known = byExtension.constFind(extension); known != byExtension.cend())
            return *known;
    }
    // By name alone, so that every file of an extension has the one answer
    // the cache keeps.
    const QString type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
    QList<DesktopApplication> applications = lookUp(type);
    // Two threads that miss together both do the lookup, and the later insert replaces the earlier
    // one.
    QMutexLocker locked(&lock);
    byExtension.insert(extension, applications);
    return applications;
}

} // namespace tarnwick
