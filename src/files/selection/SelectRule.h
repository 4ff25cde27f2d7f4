#pragma once

#include "platform/RawValues.h"

#include <QString>

#include <array>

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
