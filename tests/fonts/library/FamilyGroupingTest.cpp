/*
 * Checks how a flat list of font faces becomes sorted families, including families whose name ends
 * in a weight word and which join a shorter-named one. No font is read: face() makes the records,
 * FontLibrary::families groups them, and grouped() writes the result as text for comparison.
 */
#include "fonts/library/FontLibrary.h"
#include "platform/files/NativePath.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Weights are relative to regular at 0: the tests use 0.3 for SemiBold, 0.4 for Bold and -0.4 for
// Light.
FontFace face(const QString& family, const QString& style, double weight = 0, bool italic = false)
{
    return {fileURL(u"/fonts/"_s + family + u' ' + style + u".otf"_s), 0, family, style, family + u'-' + style,
            weight, italic, false, u"OTF"_s};
}

// Each family as "name: style, style …".
QStringList grouped(const QList<FontFace>& faces)
{
    // Keeps the order of families and faces as returned, so comparing the text checks the sorting
    // too.
    QStringList found;
    for (const FontFamily& family : FontLibrary::families(faces)) {
        QStringList styles;
        for (const FontFace& one : family.faces)
            styles.append(one.style);
        found.append(family.name + u": "_s + styles.join(u", "_s));
    }
    return found;
}

TEST(FamilyGrouping, AFamilyEndingInAWeightWordJoinsTheKnownFamilyAsItsStyle)
{
    // Regular gives way to the weight word, while Italic is put after it.
    EXPECT_EQ(grouped({face(u"Inter"_s, u"Regular"_s), face(u"Inter SemiBold"_s, u"Regular"_s, 0.3),
                       face(u"Inter SemiBold"_s, u"Italic"_s, 0.3, true)}),
              QStringList{u"Inter: Regular, SemiBold, SemiBold Italic"_s});
}

TEST(FamilyGrouping, NamesStayWholeWithoutAWeightWordOrAKnownFamily)
{
    // Bold is not split off even though Inter is known. Light would be, but there is no Roboto for
    // it to join.
    EXPECT_EQ(grouped({face(u"Inter"_s, u"Regular"_s), face(u"Inter Bold"_s, u"Regular"_s, 0.4),
                       face(u"Roboto Light"_s, u"Regular"_s, -0.4)}),
              (QStringList{u"Inter: Regular"_s, u"Inter Bold: Regular"_s, u"Roboto Light: Regular"_s}));
}

TEST(FamilyGrouping, TheSplitTriesOneTrailingWordThenTwo)
{
    const QSet<QString> known{u"Source Sans Pro"_s, u"Foo"_s, u"A"_s, u"A B"_s};
    using Split = FontLibrary::StyleSplit;
    // For "Extra Light", taking off Light alone leaves "Source Sans Pro Extra", which is unknown,
    // so both words go. "A B Thin" already succeeds with one word and stops at "A B".
    const std::vector<std::pair<QString, std::optional<Split>>> cases{
        {u"Source Sans Pro Extra Light"_s, Split{u"Source Sans Pro"_s, u"Extra Light"_s}},
        {u"Foo Extra-Bold"_s, Split{u"Foo"_s, u"Extra-Bold"_s}},
        {u"Foo   Light"_s, Split{u"Foo"_s, u"Light"_s}},
        {u"Light"_s, std::nullopt},
        {u"Foo Bold"_s, std::nullopt},
        // Two words can lose only one: "Semi Bold" of nothing is no split.
        {u"Semi Bold"_s, std::nullopt},
        {u"A Semi Bold"_s, Split{u"A"_s, u"Semi Bold"_s}},
        {u"A B Thin"_s, Split{u"A B"_s, u"Thin"_s}},
        {u"Source Sans Pro Extra"_s, std::nullopt},
    };
    for (const auto& [name, split] : cases)
        EXPECT_EQ(FontLibrary::splitStyleSuffix(name, known), split) << name.toStdString();
}

TEST(FamilyGrouping, FamiliesFollowTheLocalizedStandardOrderAndFacesTheFaceOrder)
{
    // Numbers compare by value: with case ignored, plain text order would put 10 before 9. Faces
    // go by weight first, then upright before italic.
    EXPECT_EQ(grouped({face(u"font 10"_s, u"Regular"_s), face(u"Font 9"_s, u"Bold"_s, 0.4),
                       face(u"Font 9"_s, u"Italic"_s, 0, true), face(u"Font 9"_s, u"Regular"_s)}),
              (QStringList{u"Font 9: Regular, Italic, Bold"_s, u"font 10: Regular"_s}));
    EXPECT_TRUE(FontLibrary::families(QList<FontFace>()).isEmpty());
}

TEST(FamilyGrouping, GroupsAreKeyedByTheExactNameAndKeepFacesTheOrderDoesNotSeparate)
{
    FontFace first = face(u"Mono"_s, u"Regular"_s);
    FontFace second = first;
    second.index = 1;
    // first and second differ in their index alone, and both have to survive the grouping.
    const QList<FontFamily> families = FontLibrary::families({first, face(u"mono"_s, u"Regular"_s), second});
    ASSERT_EQ(families.size(), 2);
    // The names differ only in case, so the test does not rely on which comes first.
    const FontFamily& upper = families[0].name == u"Mono"_s ? families[0] : families[1];
    ASSERT_EQ(upper.faces.size(), 2);
    EXPECT_EQ(upper.faces[0].index, 0);
    EXPECT_EQ(upper.faces[1].index, 1);
}

} // namespace
} // namespace tarnwick
