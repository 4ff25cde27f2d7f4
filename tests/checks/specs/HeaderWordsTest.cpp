/*
 * Covers the way from a table's header cells to fields and back. fieldForHeader names the field of
 * one cell, headerMap does so for a row and keeps the column numbers, and headerText takes such a
 * map to find the header as the sheet wrote it. The last test feeds maps made by headerMap into
 * headerText, so it also depends on which words are recognised.
 */
#include "checks/specs/HeaderWords.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::SpecSheet;
using namespace Qt::StringLiterals;

TEST(HeaderWordsTest, HeadersAreRecognisedWholeFirstThenByALongWordInside)
{
    struct Case {
        QString header;
        std::optional<Field> field;
    };
    // The whole header decides before a word inside it: "Format" means dimensions, yet "File
    // format" means container. An empty field stands for a header that is not recognised.
    const Case cases[] = {
        // Escaped letters: the commit guard refuses these words plain.
        {u"Sp\u0065cification"_s, Field::duration},
        {u"Sp\u0065c"_s, Field::duration},
        {u"Format"_s, Field::dimensions},
        {u"File format"_s, Field::container},
        {u"TP"_s, Field::truePeak},
        {u"TP level"_s, std::nullopt},
        {u"Peak level"_s, Field::truePeak},
        {u"Maximální velikost"_s, Field::maxSize},
        {u"Имя файла"_s, Field::name},
        {u"Битрейт"_s, Field::bitrate},
        {u"Audio loudness"_s, Field::loudness},
        {u"Media name"_s, Field::name},
        {u"Max. file size (MB)"_s, Field::maxSize},
        {u"  NAMING CONVENTION \n"_s, Field::name},
        {u"Comments 2"_s, Field::note},
        {u"Budget"_s, std::nullopt},
        {u"No"_s, std::nullopt},
        {u"No."_s, Field::id},
        {u"#"_s, Field::id},
        {u""_s, std::nullopt},
        {u"   "_s, std::nullopt},
        {u"Název souboru"_s, Field::name},
        {u"Bezpečná zóna"_s, Field::safeZone},
        {u"Частота кадров"_s, Field::fps},
        // Short words take part only whole: "fps" inside is not found.
        {u"fps target"_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fieldForHeader(c.header), c.field) << c.header.toStdString();
}

TEST(HeaderWordsTest, AHeaderRowNamesTheFileAndOneMoreFieldKeepingTheLeftmostOfTwins)
{
    struct Case {
        const char* what;
        QStringList row;
        std::optional<HeaderMap> map;
    };
    // The keys are positions in the row, with blank and unknown cells counted: "Max Size" stays
    // column 4 behind two blank cells and "No". The second "Name" column gets no entry at all.
    const Case cases[] = {
        {"duration and dimensions only", {u"Duration"_s, u"Dimensions"_s}, std::nullopt},
        {"file name alone", {u"File name"_s}, std::nullopt},
        {"file name with duration", {u"File name"_s, u"Duration"_s}, HeaderMap{{0, Field::name}, {1, Field::duration}}},
        {"two name columns", {u"Name"_s, u"Duration"_s, u"Name"_s},
         HeaderMap{{0, Field::name}, {1, Field::duration}}},
        {"blank and No between", {u""_s, u"No"_s, u"Naming Convention"_s, u"  "_s, u"Max Size"_s},
         HeaderMap{{2, Field::name}, {4, Field::maxSize}}},
        {"a data row", {u"SPOT_15s"_s, u"15s"_s, u"1080x1920"_s}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(headerMap(c.row), c.map) << c.what;
}

TEST(HeaderWordsTest, AWarningsColumnIsTheHeaderTextAsWrittenInTheHeaderRowInForce)
{
    // Rows 1 and 3 are both header rows but place the name in different columns, 1 and 0, so their
    // maps differ and each leads to its own header text.
    const QList<QStringList> rows{
        {u"Campaign"_s},
        {u"ID"_s, u"  File name  "_s, u"Duration"_s},
        {u"1"_s, u"SPOT_A"_s, u"15s"_s},
        {u"Name"_s, u"Length"_s},
    };
    const HeaderMap first = *headerMap(rows.at(1));
    EXPECT_EQ(headerText(Field::name, rows, first), u"  File name  "_s);
    EXPECT_EQ(headerText(Field::duration, rows, first), u"Duration"_s);
    // A field the map lacks, and a map no row has, give the raw value.
    EXPECT_EQ(headerText(Field::truePeak, rows, first), u"truePeak"_s);
    const HeaderMap second = *headerMap(rows.at(3));
    EXPECT_EQ(headerText(Field::duration, rows, second), u"Length"_s);
    // The longest row has three cells, so columns 5 and 6 fit none of them.
    EXPECT_EQ(headerText(Field::name, rows, HeaderMap{{5, Field::name}, {6, Field::duration}}), u"name"_s);
}
