#pragma once

#include "platform/text/TextFolding.h"

#include <QString>

namespace tarnwick {

// An item's name folded for matching (foldedForMatching) once, by whoever
// reads the item, so that each keystroke in the filter field tests every
// name without folding it again. Only names beyond ASCII keep a folded copy:
// ASCII names are matched in place at no cost. Like NameSortKey it belongs to
// the name it was made from; for any other name the match folds afresh. It is
// derived data, so it never tells two items apart.
class FoldedName {
public:
    FoldedName() = default;
    static FoldedName of(const QString& name);

    // Whether `needle` occurs in `name`, as FoldedNeedle::isFoundIn answers.
    bool contains(const FoldedNeedle& needle, const QString& name) const;
    // Whether `name` begins with `needle`, as FoldedNeedle::isPrefixOf answers.
    bool startsWith(const FoldedNeedle& needle, const QString& name) const;

    bool operator==(const FoldedName&) const { return true; }

private:
    const QString* foldedFor(const QString& name) const;

    QString name_;   // shares the item's name, costing no copy
    QString folded_;
    bool made_ = false;
};

} // namespace tarnwick
