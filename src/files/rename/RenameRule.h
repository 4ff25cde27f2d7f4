#pragma once

#include "platform/RawValues.h"

#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

namespace tarnwick {

class Defaults;

// The rule a batch rename applies to every item: find and replace (plain or
// an ICU regular expression with "$n" templates), a prefix and a suffix, a
// running number, a new extension, a case change, the enclosing folder's
// name as the base and keeping a range of characters. A value: every caller
// works on its own copy. Stored as one JSON object in the settings, each
// field under its own name.
struct RenameRule {
    enum class CaseMode { keep, lower, upper, capitalized };
    static constexpr std::array<CaseMode, 4> allCaseModes{CaseMode::keep, CaseMode::lower, CaseMode::upper,
                                                          CaseMode::capitalized};

    static inline const QString kRuleKey = QStringLiteral("com.moorcrest.rename.rule");
    static inline const QString kInsideFoldersKey = QStringLiteral("com.moorcrest.rename.insideFolders");

    QString findText;           // empty: no find and replace
    QString replaceText;        // with useRegex, "$1" inserts the first group
    bool useRegex = false;
    bool caseSensitive = false;
    QString prefix;
    QString suffix;
    bool numbering = false;
    qint64 startNumber = 1;     // the first item's number in each folder
    qint64 padding = 2;         // the fewest digits, filled with leading "0"
    QString newExtension;       // one leading "." ignored; empty keeps the old one
    CaseMode caseMode = CaseMode::keep;
    bool baseFromFolder = false;
    QString separator;          // between the suffix and the number
    bool keepRange = false;
    QString rangeFrom = QStringLiteral("1"); // as typed: parseRangeBound reads it
    QString rangeTo;                         // blank: to the end

    bool operator==(const RenameRule&) const = default;

    // The new name of an item called `currentName`, the `index`-th (from 0)
    // of the batch's items in its folder, whose folder is `folderName`. The
    // empty text means the item keeps its name (the result came out empty,
    // "." or ".."). Pure: any thread.
    QString newName(const QString& currentName, qint64 index, const std::optional<QString>& folderName) const;

    // Every field under its name, the case mode as its word.
    QJsonObject toJson() const;
    // Each key on its own: a missing one, or one of the wrong type (a word
    // that names no case mode too), keeps its default.
    static RenameRule fromJson(const QJsonObject& object);

    // The stored rule; the default rule when none can be read. Never fails.
    static RenameRule load(const Defaults& defaults);
    void save(Defaults& defaults) const;
};

// Whether the files inside the selected folders are renamed rather than the
// items themselves: the stored flag, true when none is stored.
bool loadRenameInsideFolders(const Defaults& defaults);

// A position typed into the range fields: "−" (U+2212) read as "-", spaces
// and tabs around it ignored, an optional sign; none for anything else or a
// number beyond 64 bits.
std::optional<qint64> parseRangeBound(const QString& text);

// The user-perceived characters of `text` from position `from` to `to`,
// both counted from 1 and included; 0 means the first for `from` and the
// last for `to`, negative positions count from the end.
QString keepCharacters(const QString& text, qint64 from, qint64 to);

template <>
struct RawValueTable<RenameRule::CaseMode> {
    static constexpr std::array<RawValue<RenameRule::CaseMode>, 4> entries{{
        {RenameRule::CaseMode::keep, "Unchanged"},
        {RenameRule::CaseMode::lower, "lowercase"},
        {RenameRule::CaseMode::upper, "UPPERCASE"},
        {RenameRule::CaseMode::capitalized, "Capitalized"},
    }};
};

} // namespace tarnwick
