/*
 * Checks the value types of the parsed sheet without reading a sheet: rows, warnings and tables
 * are built by hand and asked for their answers. A row answers from its own safe-zone flag first
 * and searches its note texts only when that flag is absent. Field names must survive the trip to
 * text and back, and tables compare list by list. The tests share no state, so they can run in any
 * order.
 */
#include "checks/specs/SpecTable.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::SpecSheet;
using namespace Qt::StringLiterals;

TEST(SpecTableTest, TheSheetsOwnSafeZoneWinsOverWhatTheNoteSays)
{
    struct Case {
        const char* what;
        std::optional<bool> safeZone;
        QString note;
        QString noteCell;
        bool wanted;
    };
    const Case cases[] = {
        {"NO beats a note", false, u"mind the safe zone"_s, u""_s, false},
        {"YES without a note", true, u""_s, u""_s, true},
        {"Czech with diacritics", std::nullopt, u"Pozor na bezpečnou zónu"_s, u""_s, true},
        {"Czech words in the note cell", std::nullopt, u""_s, u"bezpečná zóna"_s, true},
        {"Russian", std::nullopt, u"учесть СЕЙФ-зону"_s, u""_s, true},
        {"English in capitals", std::nullopt, u"SAFE AREA 10%"_s, u""_s, true},
        {"no mention", std::nullopt, u"logo bottom right"_s, u"final grade"_s, false},
        {"nothing", std::nullopt, u""_s, u""_s, false},
    };
    // Without a flag, a mention in either the note or the note cell is enough, whatever its letter
    // case, as the Russian and English rows show.
    for (const Case& c : cases) {
        Row row;
        row.safeZone = c.safeZone;
        row.note = c.note;
        // An empty note cell is left out of the map, so most rows also cover a lookup of a key
        // that is absent.
        if (!c.noteCell.isEmpty())
            row.cells.insert(Field::note, c.noteCell);
        EXPECT_EQ(row.wantsSafeZone(), c.wanted) << c.what;
    }
}

TEST(SpecTableTest, AWarningReadsAsOneLineWithTheColumnInCurlyQuotes)
{
    const Warning warning{7, u"Naming Convention"_s, u"no file name in this row — it is skipped"_s};
    EXPECT_EQ(warning.label(), u"Row 7, column “Naming Convention”: no file name in this row — it is skipped"_s);
}

TEST(SpecTableTest, FieldsComeFromTheirExactRawValueOnly)
{
    EXPECT_EQ(fieldFromRawValue(u"duration"), Field::duration);
    EXPECT_EQ(fieldFromRawValue(u"colorSpace"), Field::colorSpace);
    EXPECT_EQ(fieldFromRawValue(u"Duration"), std::nullopt);
    EXPECT_EQ(fieldFromRawValue(u"length"), std::nullopt);
    EXPECT_EQ(fieldFromRawValue(u""), std::nullopt);
    // A new field must raise this count. The round trip below also proves the raw values distinct:
    // if two fields shared one, the lookup could return only one of them and the other would fail.
    ASSERT_EQ(allFields().size(), 19);
    for (const Field field : allFields())
        EXPECT_EQ(fieldFromRawValue(rawValue(field)), field);
    EXPECT_EQ(rawValue(allFields().first()), u"id"_s);
    EXPECT_EQ(rawValue(allFields().last()), u"colorSpace"_s);
}

TEST(SpecTableTest, TablesAreEqualOnlyWithAllFourListsEqualInOrder)
{
    Row a;
    a.name = u"A"_s;
    Row b;
    b.name = u"B"_s;
    const Table table{{a, b}, {{1, u"x"_s, u"y"_s}}, {u"Budget"_s}, {u"Meta"_s, u"TikTok"_s}};
    Table same = table;
    EXPECT_EQ(table, same);
    // Each copy departs from the table in one list only, so a comparison that forgets a list fails
    // on exactly one of them. This one holds the same two rows, so only their order can tell it
    // apart.
    Table swapped = table;
    swapped.rows = {b, a};
    Table otherGroups = table;
    otherGroups.groups = {u"TikTok"_s, u"Meta"_s};
    Table otherWarnings = table;
    otherWarnings.warnings.first().line = 2;
    Table otherColumns = table;
    otherColumns.unusedColumns.clear();
    for (const Table& different : {swapped, otherGroups, otherWarnings, otherColumns})
        EXPECT_NE(table, different);
    // Doubles compare by value, and absent only equals absent.
    Row zero = a;
    // The two zeros differ in their sign bit, so a bytewise comparison would fail here.
    zero.truePeak = -0.0;
    Row positiveZero = a;
    positiveZero.truePeak = 0.0;
    EXPECT_EQ(zero, positiveZero);
    EXPECT_NE(zero, a);
}
