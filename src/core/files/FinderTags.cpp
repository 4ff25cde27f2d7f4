/*
 * Reads a file's tag names from one extended attribute, writes them back as comma-joined UTF-8
 * text, and derives colours and label numbers from names alone. Both finderTags and anyFinderTags
 * split stored text through finderTagsInValue, so they agree on what counts as a tag. Adding or
 * removing a tag reads the list, changes it and hands it to setFinderTags, which writes or removes
 * the attribute.
 */
#include "core/files/FinderTags.h"

#include "platform/files/ExtendedAttributes.h"

#include <QHash>

namespace tarnwick {

namespace {

// Tags are stored joined by this character, so no tag name may hold it.
constexpr QChar kSeparator = u',';

QColor secondaryLabelColor()
{
    return QColor::fromRgbF(0.557f, 0.557f, 0.576f);
}

} // namespace

int FinderTag::labelNumber() const
{
    return tarnwick::labelNumber(rawValue());
}

QColor FinderTag::color() const
{
    switch (value_) {
    case red: return QColor::fromRgbF(0.871f, 0.290f, 0.216f);
    case blue: return QColor::fromRgbF(0.227f, 0.412f, 0.541f);
    case orange: return QColor::fromRgbF(0.941f, 0.569f, 0.173f);
    case gray: return QColor::fromRgbF(0.725f, 0.725f, 0.745f);
    }
    // The switch has no default, so a new Value needs its own case above: reaching this line is
    // undefined behaviour.
    Q_UNREACHABLE();
}

int labelNumber(const QString& tagName)
{
    static const QHash<QString, int> numbers = {
        {QStringLiteral("Gray"), 1},   {QStringLiteral("Green"), 2}, {QStringLiteral("Purple"), 3},
        {QStringLiteral("Blue"), 4},   {QStringLiteral("Yellow"), 5}, {QStringLiteral("Red"), 6},
        {QStringLiteral("Orange"), 7},
    };
    return numbers.value(tagName, 0);
}

QColor tagColor(const QString& name)
{
    // Exact names are tried before any lower-casing; only the words below ignore case, so "YELLOW"
    // and "Yellow" both find yellow.
    if (const auto tag = FinderTag::fromRawValue(name))
        return tag->color();

    static const QHash<QString, QColor> colorWords = [] {
        const QColor yellow = QColor::fromRgbF(1.0f, 0.800f, 0.0f);
        const QColor green = QColor::fromRgbF(0.204f, 0.780f, 0.349f);
        const QColor purple = QColor::fromRgbF(0.686f, 0.322f, 0.871f);
        return QHash<QString, QColor>{
            {QStringLiteral("красный"), FinderTag(FinderTag::red).color()},
            {QStringLiteral("оранжевый"), FinderTag(FinderTag::orange).color()},
            {QStringLiteral("синий"), FinderTag(FinderTag::blue).color()},
            {QStringLiteral("серый"), FinderTag(FinderTag::gray).color()},
            {QStringLiteral("yellow"), yellow},
            {QStringLiteral("жёлтый"), yellow},
            {QStringLiteral("желтый"), yellow},
            {QStringLiteral("green"), green},
            {QStringLiteral("зелёный"), green},
            {QStringLiteral("зеленый"), green},
            {QStringLiteral("purple"), purple},
            {QStringLiteral("фиолетовый"), purple},
        };
    }();
    return colorWords.value(name.toLower(), secondaryLabelColor());
}

QStringList finderTags(const QString& path, const std::optional<QSet<QString>>& attributeNames)
{
    if (attributeNames && !attributeNames->contains(kUserTagsAttribute))
        return {};
    const auto stored = readXattrText(path, kUserTagsAttribute);
    return stored ? finderTagsInValue(*stored) : QStringList();
}

QStringList finderTagsInValue(QStringView stored)
{
    QStringList tags;
    // Say the stored text is "Red", a line feed, then "6, Work ,,Blue": its four entries give Red,
    // Work and Blue, because the number is cut off, the spaces are trimmed and the empty entry is
    // dropped. Repeated names stay.
    for (QStringView entry : stored.split(kSeparator)) {
        // Another program may have kept a colour number after a line feed.
        if (const qsizetype lineFeed = entry.indexOf(u'\n'); lineFeed >= 0)
            entry.truncate(lineFeed);
        entry = entry.trimmed();
        if (!entry.isEmpty())
            tags.append(entry.toString());
    }
    return tags;
}

bool setFinderTags(const QStringList& tags, const QString& path)
{
    if (tags.isEmpty())
        return removeXattr(kUserTagsAttribute, path);
    // All names are checked before the single write, so a refused name leaves the stored list as
    // it was. Joined, "a,b" would be read back as two tags.
    for (const QString& tag : tags) {
        if (tag.contains(kSeparator))
            return false;
    }
    return writeXattr(tags.join(kSeparator).toUtf8(), kUserTagsAttribute, path);
}

void addFinderTag(const QString& tag, const QStringList& paths)
{
    for (const QString& path : paths) {
        QStringList tags = finderTags(path);
        if (tags.contains(tag))
            continue;
        tags.append(tag);
        setFinderTags(tags, path);
    }
}

void removeFinderTag(const QString& tag, const QStringList& paths)
{
    for (const QString& path : paths) {
        QStringList tags = finderTags(path);
        // Repeats of the tag go too, not just the first one.
        tags.removeAll(tag);
        setFinderTags(tags, path);
    }
}

QSet<QString> commonFinderTags(const QStringList& paths)
{
    if (paths.isEmpty())
        return {};
    const QStringList first = finderTags(paths.first());
    QSet<QString> common(first.cbegin(), first.cend());
    for (const QString& path : paths.sliced(1)) {
        const QStringList tags = finderTags(path);
        // The set starts as the first file's tags and can only shrink, so one file without tags
        // empties it.
        common.intersect(QSet<QString>(tags.cbegin(), tags.cend()));
    }
    return common;
}

QSet<QString> anyFinderTags(const QList<QByteArray>& nativePaths)
{
    const QByteArray attribute = systemAttributeName(kUserTagsAttribute);
    // Files of one selection mostly share a few values ("Red", "Blue").
    QSet<QByteArray> seen;
    QSet<QString> tags;
    for (const QByteArray& path : nativePaths) {
        const std::optional<QByteArray> value = readNativeXattrValue(path, attribute);
        if (!value || seen.contains(*value))
            continue;
        // Marked before decoding, so a value that xattrText cannot turn into text is also tried
        // only once. The key is the raw bytes: "Red,Blue" and "Blue,Red" are both taken apart, and
        // the result set merges their names.
        seen.insert(*value);
        if (const auto stored = xattrText(*value)) {
            for (const QString& tag : finderTagsInValue(*stored))
                tags.insert(tag);
        }
    }
    return tags;
}

} // namespace tarnwick
