/*
 * Works out a font step's journal by comparing sets read before and after the library's change,
 * and wraps the library calls that act on a single font file.
 */
#include "agent/run/FontRunHelpers.h"

#include "fonts/library/FontLibrary.h"
#include "platform/files/NativePath.h"

#include <QDir>

namespace tarnwick::Agent {

Journal fontJournalEntries(const QList<QUrl>& fonts, bool activate, const QSet<QUrl>& before,
                           const QSet<QUrl>& after, const QSet<QUrl>& knownBefore, const QSet<QUrl>& knownAfter)
{
    Journal entries;
    for (const QUrl& font : fonts) {
        // Only a change between the readings counts. Activating a and b with before {a} and after
        // {a, b} journals b alone.
        if (activate && !before.contains(font) && after.contains(font))
            entries.append(Entry::activatedFont(font));
        if (!activate && before.contains(font) && !after.contains(font))
            entries.append(Entry::deactivatedFont(font));
    }
    // A loop of its own, so that added files follow all the activity entries; with the default
    // empty sets it adds nothing.
    for (const QUrl& font : fonts)
        if (!knownBefore.contains(font) && knownAfter.contains(font))
            entries.append(Entry::addedFont(font));
    return entries;
}

Journal activatedFontEntries(const Journal& entries)
{
    Journal activated;
    for (const Entry& entry : entries)
        if (entry.as<Entries::ActivatedFont>())
            activated.append(entry);
    return activated;
}

QList<QUrl> filteredURLs(const QList<QUrl>& urls, const std::function<bool(const QUrl&)>& holds)
{
    QList<QUrl> kept;
    for (const QUrl& url : urls)
        if (holds(url))
            kept.append(url);
    return kept;
}

QSet<QUrl> urlSet(const QList<QUrl>& urls) { return QSet<QUrl>(urls.cbegin(), urls.cend()); }

void setFontActive(FontLibrary& library, const QUrl& font, bool active)
{
    const QList<FontFace> faces = FontLibrary::faces(QList<QUrl>{font});
    if (!faces.isEmpty())
        library.setActive(active, faces);
}

void forgetAddedFont(FontLibrary& library, const QUrl& font)
{
    // The path is normalised first, so /f/./a.otf and /f/a.otf ask for the same file.
    library.forget(fileURL(QDir::cleanPath(localPath(font))));
}

} // namespace tarnwick::Agent
