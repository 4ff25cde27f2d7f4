/*
 * Parses the listings of 7-Zip and lsar into archive entries without running either tool. 7-Zip's
 * text is cut into blocks of "key = value" lines, one block per member, while lsar's JSON is read
 * object by object. Blocks and objects that name no member are skipped, and fields that cannot be
 * read are left unset or given a default. lsar entries also carry an index, which indices uses to
 * turn chosen paths into the numbers of the members to take.
 */
#include "actions/archives/EngineListing.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLatin1StringView>

#include <algorithm>

namespace tarnwick::ArchiveEngines {
namespace {

constexpr QLatin1StringView kSevenZipDate{"yyyy-MM-dd HH:mm:ss"};

// A signed decimal integer with an optional sign and digits only.
std::optional<qint64> decimal(const QString& text)
{
    const qsizetype digitsFrom = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    if (text.size() == digitsFrom)
        return std::nullopt;
    // Checked by hand because toLongLong would also accept surrounding spaces. A number too large
    // for 64 bits passes this loop and fails the conversion below.
    for (qsizetype at = digitsFrom; at < text.size(); ++at) {
        if (text[at] < u'0' || text[at] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

// lsar's dates: "yyyy-MM-dd HH:mm:ss +hhmm", the offset deciding the zone.
std::optional<QDateTime> lsarDate(const QString& text)
{
    const QStringList parts = text.split(u' ');
    if (parts.size() != 3 || parts[2].size() != 5)
        return std::nullopt;
    const QDateTime local = QDateTime::fromString(parts[0] + u' ' + parts[1], kSevenZipDate);
    const QChar sign = parts[2][0];
    const std::optional<qint64> hhmm = decimal(parts[2].sliced(1));
    if (!local.isValid() || (sign != u'+' && sign != u'-') || !hhmm || *hhmm % 100 >= 60)
        return std::nullopt;
    // The offset in seconds: "+0530" is 530, giving 5 * 3600 + 30 * 60 = 19800, and "-0530" gives
    // -19800.
    const int offset = int(*hhmm / 100 * 3600 + *hhmm % 100 * 60) * (sign == u'-' ? -1 : 1);
    return QDateTime(local.date(), local.time(), Qt::OffsetFromUTC, offset).toLocalTime();
}

// lsar writes flags as the numbers 0 and 1; a JSON boolean means the same.
bool isFlag(const QJsonValue& value)
{
    // A missing field is neither a number nor true, so it counts as not set.
    return value.isDouble() ? value.toDouble() != 0 : value.toBool(false);
}

} // namespace

QList<Archive::Entry> parseSevenZipList(const QString& output)
{
    // The line breaks on both sides keep hyphens inside a name from matching. What comes before
    // this line describes the archive, not its members.
    static const QLatin1StringView hyphens{"\n----------\n"};
    const qsizetype line = output.indexOf(hyphens);
    const QString items = line >= 0 ? output.sliced(line + hyphens.size()) : output;
    QList<Archive::Entry> entries;
    for (const QString& block : items.split(QStringLiteral("\n\n"))) {
        if (std::optional<Archive::Entry> entry = sevenZipEntry(block))
            entries.append(*entry);
    }
    return entries;
}

std::optional<Archive::Entry> sevenZipEntry(const QString& block)
{
    QHash<QString, QString> values;
    for (const QString& line : block.split(u'\n', Qt::SkipEmptyParts)) {
        // Split at the first " = ", so a name containing one survives: "Path = a = b" gives "a =
        // b".
        const qsizetype separator = line.indexOf(QLatin1StringView(" = "));
        if (separator >= 0)
            values.insert(line.first(separator), line.sliced(separator + 3));
    }
    const QString path = values.value(QStringLiteral("Path"));
    // A block with "Type" describes the archive itself, which matters when the hyphen line was not
    // found and the whole output is parsed.
    if (path.isEmpty() || values.contains(QStringLiteral("Type")))
        return std::nullopt;
    Archive::Entry entry;
    entry.path = path;
    entry.isDirectory = values.value(QStringLiteral("Folder")) == u"+"
                        || values.value(QStringLiteral("Attributes")).startsWith(u'D');
    if (const auto modified = values.constFind(QStringLiteral("Modified"));
        modified != values.cend()) {
        // The first 19 characters are the date and time to the second; a fraction after them is
        // dropped. The minimum is needed because first must not be asked for more than there is.
        const QDateTime date = QDateTime::fromString(modified->first(std::min<qsizetype>(modified->size(), 19)),
                                                     kSevenZipDate);
        if (date.isValid())
            entry.date = date;
    }
    // A file whose size is absent or unreadable gets 0, while a folder's size is not set.
    if (!entry.isDirectory)
        entry.size = decimal(values.value(QStringLiteral("Size"))).value_or(0);
    // Tar members carry their mode in "Mode"; 7z and ZIP members put it
    // after the Windows attributes ("A lrwxrwxrwx").
    const QString attributes = values.value(QStringLiteral("Attributes"));
    // In "A lrwxrwxrwx" the mode starts after the space, and its "l" marks a symbolic link.
    const qsizetype space = attributes.indexOf(u' ');
    entry.isLink = values.value(QStringLiteral("Mode")).startsWith(u'l')
                   || (space >= 0 && attributes.sliced(space + 1).startsWith(u'l'));
    // A link listed without a target keeps linkTarget unset, so callers can tell that it is
    // unknown.
    if (const QString target = values.value(QStringLiteral("Symbolic Link"));
        entry.isLink && !target.isEmpty())
        entry.linkTarget = target;
    return entry;
}

QList<IndexedEntry> parseLsarJSON(const QByteArray& output)
{
    // Invalid JSON gives a null document, which is no object, so the result is an empty list
    // rather than an error.
    const QJsonDocument document = QJsonDocument::fromJson(output);
    const QJsonValue contents = document.object().value(QStringLiteral("lsarContents"));
    if (!document.isObject() || !contents.isArray())
        return {};
    const QJsonArray objects = contents.toArray();
    if (std::any_of(objects.begin(), objects.end(), [](const QJsonValue& value) { return !value.isObject(); }))
        return {};
    QList<IndexedEntry> entries;
    // The position counts skipped objects too, so an entry that falls back on it still gets its
    // place in the full listing.
    for (qsizetype position = 0; position < objects.size(); ++position) {
        if (std::optional<IndexedEntry> entry = lsarEntry(objects[position].toObject(), position))
            entries.append(*entry);
    }
    return entries;
}

std::optional<IndexedEntry> lsarEntry(const QJsonObject& object, qint64 position)
{
    const QJsonValue name = object.value(QStringLiteral("XADFileName"));
    if (!name.isString() || name.toString().isEmpty())
        return std::nullopt;
    IndexedEntry indexed;
    Archive::Entry& entry = indexed.entry;
    const QJsonValue directory = object.value(QStringLiteral("XADIsDirectory"));
    entry.isDirectory = isFlag(directory);
    entry.path = name.toString();
    // Without trailing slashes a folder listed as "docs/" equals the path "docs" that indices
    // compares it with.
    while (entry.path.endsWith(u'/'))
        entry.path.chop(1);
    const QJsonValue size = object.value(QStringLiteral("XADFileSize"));
    if (!entry.isDirectory && size.isDouble())
        entry.size = size.toInteger();
    const QJsonValue date = object.value(QStringLiteral("XADLastModificationDate"));
    if (date.isString())
        entry.date = lsarDate(date.toString());
    // A hard link is reported as an ordinary file, so its link destination is not recorded either.
    entry.isLink = isFlag(object.value(QStringLiteral("XADIsLink")))
                   && !isFlag(object.value(QStringLiteral("XADIsHardLink")));
    if (const QJsonValue target = object.value(QStringLiteral("XADLinkDestination"));
        entry.isLink && target.isString())
        entry.linkTarget = target.toString();
    const QJsonValue index = object.value(QStringLiteral("XADIndex"));
    indexed.index = index.isDouble() ? index.toInteger() : position;
    return indexed;
}

QList<qint64> indices(const QList<IndexedEntry>& entries, const QStringList& paths)
{
    QList<qint64> selected;
    for (const IndexedEntry& indexed : entries) {
        // A chosen folder brings along everything below it. The added slash keeps "doc" from
        // selecting "docs/a.txt".
        const QString& path = indexed.entry.path;
        const bool chosen = std::any_of(paths.cbegin(), paths.cend(), [&](const QString& wanted) {
            return path == wanted || path.startsWith(wanted + u'/');
        });
        // Overlapping choices or entries sharing an index yield that index once, and the result
        // follows the listing's order, not that of the paths.
        if (chosen && !selected.contains(indexed.index))
            selected.append(indexed.index);
    }
    return selected;
}

} // namespace tarnwick::ArchiveEngines
