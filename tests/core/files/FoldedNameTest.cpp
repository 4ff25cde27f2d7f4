/*
 * Checks that a name folded ahead of time answers as if the needle were matched against the name
 * itself. FoldedName::of folds once, and contains and startsWith then take the current name
 * besides the needle, because the stored folding counts only for the name it was made from. One
 * test compares both routes, and the other passes names that do not belong to the folding.
 */
#include "core/files/FoldedName.h"

#include <gtest/gtest.h>

using namespace tarnwick;

TEST(FoldedNameTest, MatchesAsTheNeedleMatchesTheNameItself)
{
    const QString names[] = {
        "entry 0123.txt", "ÉCOLE été.PDF", "Йога и йод.txt", "Straße 12", "写真 2024-03.jpg",
        "Ölçüm ŞİMDİ", "ＦＵＬＬ width", "",
    };
    const QString needles[] = {"", "e", "É", "ete", "й", "и", "ss", "写", "真 2", "01", "olcum",
                               "full", "x"};
    for (const QString& name : names) {
        const FoldedName folded = FoldedName::of(name);
        for (const QString& text : needles) {
            const FoldedNeedle needle(text);
            EXPECT_EQ(folded.contains(needle, name), needle.isFoundIn(name))
                << name.toStdString() << " / " << text.toStdString();
            EXPECT_EQ(folded.startsWith(needle, name), needle.isPrefixOf(name))
                << name.toStdString() << " / " << text.toStdString();
        }
    }
    // Two routes can agree and both be wrong, so these cases state the answers. Letter case and
    // accents do not count, й matches и, and ß matches ss.
    const struct {
        QString name;
        QString needle;
        bool found;
        bool prefix;
    } cases[] = {
        {"ÉCOLE été.PDF", "ecole ETE", true, true},
        {"Йога и йод.txt", "ЙОД", true, false},
        {"Йога и йод.txt", "иога", true, true},
        {"Straße 12", "strasse", true, true},
        {"写真 2024-03.jpg", "2024", true, false},
        {"写真 2024-03.jpg", "写真", true, true},
        {"entry 0123.txt", "ÉNTRY", true, true},
        {"entry 0123.txt", "ж", false, false},
    };
    for (const auto& c : cases) {
        const FoldedNeedle needle(c.needle);
        EXPECT_EQ(FoldedName::of(c.name).contains(needle, c.name), c.found) << c.name.toStdString();
        EXPECT_EQ(FoldedName::of(c.name).startsWith(needle, c.name), c.prefix) << c.name.toStdString();
    }
}

TEST(FoldedNameTest, AFoldedNameAnswersOnlyForTheNameItWasMadeFrom)
{
    // An item renamed after it was read keeps the old folding; the match must
    // go by the new name.
    const FoldedName folded = FoldedName::of("Éclair.txt");
    const FoldedNeedle eclair(u"eclair");
    const FoldedNeedle other(u"ombre");
    EXPECT_TRUE(folded.contains(eclair, "Éclair.txt"));
    EXPECT_FALSE(folded.contains(eclair, "Ömbré.txt"));
    EXPECT_TRUE(folded.contains(other, "Ömbré.txt"));
    EXPECT_TRUE(folded.startsWith(other, "Ömbré.txt"));
    // A default-made value holds no folding of this name, so the match has to come from the name
    // passed in.
    EXPECT_TRUE(FoldedName().contains(eclair, "ÉCLAIR"));
}
