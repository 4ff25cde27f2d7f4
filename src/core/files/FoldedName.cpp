#include "core/files/FoldedName.h"

namespace tarnwick {

FoldedName FoldedName::of(const QString& name)
{
    FoldedName made;
    if (!FoldedNeedle::isMatchedInPlace(name)) {
        made.name_ = name;
        made.folded_ = foldedForMatching(name);
        made.made_ = true;
    }
    return made;
}

const QString* FoldedName::foldedFor(const QString& name) const
{
    // The item's name shares the text the key was made from: comparing where
    // the two point spares comparing every character of every name.
    const bool same = (name_.constData() == name.constData() && name_.size() == name.size())
        || name_ == name;
    return made_ && same ? &folded_ : nullptr;
}

bool FoldedName::contains(const FoldedNeedle& needle, const QString& name) const
{
    const QString* folded = foldedFor(name);
    return folded ? needle.isFoundInFolded(*folded) : needle.isFoundIn(name);
}

bool FoldedName::startsWith(const FoldedNeedle& needle, const QString& name) const
{
    const QString* folded = foldedFor(name);
    return folded ? needle.isPrefixOfFolded(*folded) : needle.isPrefixOf(name);
}

} // namespace tarnwick
