#pragma once

#include "platform/RawValues.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

// The user's tags of a file, kept where the Linux desktop shares them: the
// attribute "user.xdg.tags" (named kUserTagsAttribute here) holding the tag
// names joined by commas, in the user's order. Colour numbers are not stored;
// they follow from the name. Nothing here throws or reports to the user, and
// everything may run on any thread.
namespace tarnwick {

// The four label colours the system knows by name.
class FinderTag : public RawValueMembers<FinderTag> {
public:
    enum Value { red, blue, orange, gray };

    static constexpr std::array<Value, 4> allCases{red, blue, orange, gray};

    constexpr FinderTag(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The colour's label number (red 6, blue 4, orange 7, gray 1).
    int labelNumber() const;
    QColor color() const;

private:
    Value value_;
};

// The tag name and identity: only the exact name is the colour ("red" is not).
template <>
struct RawValueTable<FinderTag> {
    static constexpr std::array<RawValue<FinderTag>, 4> entries{{
        {FinderTag::red, "Red"},
        {FinderTag::blue, "Blue"},
        {FinderTag::orange, "Orange"},
        {FinderTag::gray, "Gray"},
    }};
};

// The label number of a standard colour name (exact): Gray 1, Green 2,
// Purple 3, Blue 4, Yellow 5, Red 6, Orange 7; 0 for every other name.
int labelNumber(const QString& tagName);

// The display colour of any tag name: the colours above for their exact
// names, a few colour words (English and Russian, any case) for theirs, and a
// quiet grey for everything else.
QColor tagColor(const QString& name);

// The tag names of the file, in stored order. Empty when it has none or they
// cannot be read. When `attributeNames` (already listed by the caller) holds
// no tag attribute, nothing is read.
QStringList finderTags(const QString& path,
                       const std::optional<QSet<QString>>& attributeNames = std::nullopt);

// The tag names of a stored attribute value, as finderTags reads them.
QStringList finderTagsInValue(QStringView stored);

// Replaces the file's tags; an empty list removes the attribute. False when
// writing failed, or when a name holds a comma: the stored form could not
// keep it as one tag, so nothing is written.
bool setFinderTags(const QStringList& tags, const QString& path);

// Gives the tag to every file that lacks it (exact comparison); files that
// already carry it are not written.
void addFinderTag(const QString& tag, const QStringList& paths);

// Takes the tag away from every file; each file's remaining tags are written
// anew (a file left with none loses the attribute).
void removeFinderTag(const QString& tag, const QStringList& paths);

// The tags every one of the files carries; empty for no files.
QSet<QString> commonFinderTags(const QStringList& paths);

// The tags any of the files (native path bytes) carries, each file read as
// finderTags reads it. Made for many files at once: a stored value met
// before is not taken apart again.
QSet<QString> anyFinderTags(const QList<QByteArray>& nativePaths);

} // namespace tarnwick
