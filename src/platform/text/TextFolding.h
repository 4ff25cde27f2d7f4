#pragma once

#include <QString>
#include <QStringView>

// Matching of names that ignores case and diacritics, without regard to the
// user's locale: "e" finds "École", "й" finds "Йога" and "и" finds "й", "ss"
// finds "Straße". Both sides are folded the same way (full Unicode case
// folding, canonical decomposition, non-spacing marks dropped, then
// recomposed), so a match means the folded needle occurs in the folded text.
// Thread-safe; pure.
namespace tarnwick {

// The text as it takes part in such a match.
QString foldedForMatching(QStringView text);

// A needle folded once, tested against many texts. Texts of plain ASCII,
// the common case in file names, are matched without being copied.
class FoldedNeedle {
public:
    explicit FoldedNeedle(QStringView needle);

    // True for an empty needle, which every text contains.
    bool isEmpty() const { return folded_.isEmpty(); }

    // Whether the needle occurs anywhere in the text.
    bool isFoundIn(QStringView text) const;
    // Whether the text begins with the needle.
    bool isPrefixOf(QStringView text) const;

    // The same two for a text already folded (foldedForMatching): a caller
    // that matches the same texts again and again folds them once.
    bool isFoundInFolded(QStringView folded) const;
    bool isPrefixOfFolded(QStringView folded) const;

    // Whether a text is matched as it stands, without folding (plain ASCII),
    // so that keeping it folded would save nothing.
    static bool isMatchedInPlace(QStringView text);

private:
    QString folded_;
    bool asciiOnly_ = true;
};

} // namespace tarnwick
