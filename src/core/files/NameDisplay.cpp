/*
 * Works out the short texts and the kind under which files and launcher entries are shown.
 * Truncation measures in grapheme clusters, so a cut never splits an accented letter or a joined
 * emoji. Application names come from the desktop entry when it offers one and fall back to the
 * file name, while shortcut kinds come from the file's attributes and its extension.
 */
#include "core/files/NameDisplay.h"

#include "core/files/FolderPaths.h"
#include "platform/desktop/DesktopEntry.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"

#include <QLocale>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <cmath>

namespace tarnwick {
namespace {

// The positions where the name's user-visible characters begin, and its end.
QList<qsizetype> graphemeBounds(const QString& text)
{
    QList<qsizetype> bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The finder returns -1 past the end, which stops the loop. A text of n characters yields n +
    // 1 positions, so character i spans bounds[i] to bounds[i + 1]; an empty text yields just 0.
    for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary())
        bounds.append(at);
    if (bounds.last() != text.size())
        bounds.append(text.size());
    return bounds;
}

// The desktop's language forms of the user's languages: "de_AT", then "de".
QStringList desktopLanguages()
{
    QStringList languages;
    for (QString language : QLocale().uiLanguages()) {
        language.replace(u'-', u'_');
        if (!languages.contains(language))
            languages.append(language);
        const QString base = language.section(u'_', 0, 0);
        if (!languages.contains(base))
            languages.append(base);
    }
    return languages;
}

std::optional<QString> desktopEntryName(const QString& path)
{
    const std::optional<QHash<QString, QString>> keys = desktopEntryKeys(path);
    if (!keys)
        return std::nullopt;
    QHash<QString, QString> names; // "" for the plain Name, else the language
    for (auto key = keys->cbegin(); key != keys->cend(); ++key) {
        if (key.key() == u"Name")
            names.insert(QString(), key.value());
        else if (key.key().startsWith(u"Name[") && key.key().endsWith(u']'))
            names.insert(key.key().mid(5, key.key().size() - 6), key.value());
    }
    // The user's order of languages decides, not the order in the file; an empty translation is
    // passed over for the next language.
    for (const QString& language : desktopLanguages()) {
        if (const auto name = names.constFind(language); name != names.cend() && !name->isEmpty())
            return *name;
    }
    const QString plain = names.value(QString());
    return plain.isEmpty() ? std::nullopt : std::optional(plain);
}

} // namespace

QString middleTruncated(const QString& name, int maxLength)
{
    const QList<qsizetype> bounds = graphemeBounds(name);
    const qsizetype length = bounds.size() - 1;
    if (maxLength < 6 || maxLength >= length)
        return name;

    // The tail counts from the last dot, in characters.
    qsizetype dot = -1;
    for (qsizetype index = length - 1; index >= 0; --index) {
        if (name.mid(bounds[index], bounds[index + 1] - bounds[index]) == u".") {
            dot = index;
            break;
        }
    }
    qsizetype tail = 3;
    // A dot in first place marks a hidden name, not an extension, and keeps the tail of 3. The
    // extension's length here includes its dot.
    if (dot > 0) {
        const qsizetype extension = length - dot;
        if (extension >= 9)
            tail = 12;
        else if (extension >= 2)
            tail = extension + 3;
    }
    // Capping the tail at half leaves the front at least 2 characters, as the maximum is 6 or
    // more. "holiday-photos.jpeg" has 19 characters and wants a tail of 5 + 3 = 8; at a maximum of
    // 12 it gets 6, the head 5, giving "holid…s.jpeg".
    tail = std::min<qsizetype>(tail, maxLength / 2);
    const qsizetype head = maxLength - tail - 1;
    return name.left(bounds[head]) + u'…' + name.mid(bounds[length - tail]);
}

int gridNameBudget(int lines, double width, double fontSize)
{
    // Written as negations so that NaN also ends here. For 2 lines of width 100 at size 12, the
    // formula below gives about 25.76, so 25.
    if (!(width > 0) || !(fontSize > 0))
        return 0;
    return int(std::trunc(lines * (width / (fontSize * 0.55)) * 0.85));
}

QString appDisplayName(const QUrl& url)
{
    const QString path = localPath(url);
    QString name = displayName(url);
    if (path.endsWith(u".desktop")) {
        if (const auto entryName = desktopEntryName(path))
            name = *entryName;
    }
    if (name.endsWith(u".app"))
        name.chop(4);
    return name;
}

ShortcutKind shortcutKind(const QUrl& url)
{
    FileResources resources;
    const std::optional<FileResources::Values> values = resources.read(localPath(url));
    if (values && values->isApplication.value_or(false))
        return ShortcutKind::application;
    // Tested before the folder check, since an ".app" directory would otherwise count as a folder
    // or file, and without needing values, so it holds when the read failed.
    if (pathExtension(lastPathComponent(url)).toLower() == u"app")
        return ShortcutKind::application;
    if (values && values->isDirectory.value_or(false))
        return values->isPackage.value_or(false) ? ShortcutKind::file : ShortcutKind::folder;
    return ShortcutKind::file;
}

} // namespace tarnwick
