#pragma once

#include "core/files/FileItem.h"
#include "platform/RawValues.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <array>
#include <memory>
#include <optional>

namespace tarnwick {

// A rule of the advanced selection: which items of a listing to pick, by a
// text test on one of their texts, limited to files or folders and by size
// and age, and how the picks change the tab's selection. The application
// state holds one to hand it to the sheet that edits it.
//
// Contract: a plain value, equal field by field. The three bounds are kept as
// the user typed them; empty means no bound. The enumerations' raw values are
// also their English titles.
struct SelectRule {
    enum class Field { name, ext, kind };
    enum class Match { contains, equals, prefix, suffix, glob, regex };
    enum class Target { all, filesOnly, foldersOnly };
    enum class Action { replace, add, remove, invert };

    Field field = Field::name;
    Match match = Match::contains;
    QString text;
    bool caseSensitive = false;
    Target target = Target::all;
    Action action = Action::replace;
    QString minSizeMB;
    QString maxSizeMB;
    QString modifiedWithinDays;

    bool operator==(const SelectRule&) const = default;

    // Whether one item passes the rule, tested in this order: the parent
    // row never does; then the target (a package counts as a file); then the
    // size bounds in MiB (inclusive, fraction of bytes dropped) and the age
    // bound in days; then an empty text passes. Otherwise the chosen text of
    // the item is tested, both sides lower-cased without caseSensitive
    // (except for regex, which folds case itself): glob by fnmatch(3), a
    // leading dot and "/" ordinary; regex an ICU search anywhere in the
    // text, one that does not compile or runs out of time matching nothing.
    // Never touches the disk. For many items make a Tester once.
    bool matches(const FileItem& item) const;

    // The new selection of a tab listing `items` (the parent row left out)
    // that has `selection`: replace gives the matches, add the selection
    // and the matches, remove the selection less the matches, invert the
    // listed items not selected (the tests play no part; selected URLs not
    // listed drop out).
    QSet<QUrl> apply(const QList<FileItem>& items, const QSet<QUrl>& selection) const;

    // A limit text as a number: the whole text a C-locale floating-point
    // literal (sign, fraction, exponent, "0x" hexadecimal, "inf", "nan"),
    // no spaces around it, no decimal comma; none otherwise.
    static std::optional<double> parseLimit(const QString& text);
    // The byte bound of a size limit text: MiB × 1 048 576, fraction
    // dropped; none when unparseable, not finite or beyond 64 bits.
    static std::optional<qint64> byteLimit(const QString& text);

    // The rule ready for many items: its bounds read, its text folded and
    // its expression compiled once.
    class Tester {
    public:
        explicit Tester(const SelectRule& rule);
        ~Tester();
        Tester(const Tester&) = delete;
        Tester& operator=(const Tester&) = delete;
        bool matches(const FileItem& item) const;

    private:
        struct Compiled;
        std::unique_ptr<Compiled> compiled_;
    };
};

template <>
struct RawValueTable<SelectRule::Field> {
    static constexpr std::array<RawValue<SelectRule::Field>, 3> entries{{
        {SelectRule::Field::name, "Name"},
        {SelectRule::Field::ext, "Extension"},
        {SelectRule::Field::kind, "Kind"},
    }};
};

template <>
struct RawValueTable<SelectRule::Match> {
    static constexpr std::array<RawValue<SelectRule::Match>, 6> entries{{
        {SelectRule::Match::contains, "contains"},
        {SelectRule::Match::equals, "is"},
        {SelectRule::Match::prefix, "starts with"},
        {SelectRule::Match::suffix, "ends with"},
        {SelectRule::Match::glob, "matches (*.txt)"},
        {SelectRule::Match::regex, "regex"},
    }};
};

template <>
struct RawValueTable<SelectRule::Target> {
    static constexpr std::array<RawValue<SelectRule::Target>, 3> entries{{
        {SelectRule::Target::all, "All"},
        {SelectRule::Target::filesOnly, "Files only"},
        {SelectRule::Target::foldersOnly, "Folders only"},
    }};
};

template <>
struct RawValueTable<SelectRule::Action> {
    static constexpr std::array<RawValue<SelectRule::Action>, 4> entries{{
        {SelectRule::Action::replace, "Replace selection"},
        {SelectRule::Action::add, "Add to selection"},
        {SelectRule::Action::remove, "Remove from selection"},
        {SelectRule::Action::invert, "Invert selection"},
    }};
};

} // namespace tarnwick
