/*
 * Checks the small building blocks of the converter without converting a font. They cover how
 * leading bytes decide a container, which format a container already counts as, how formats map to
 * raw values and labels, and which sentence an error shows. One test installs a pseudo translation
 * in the running application and has to take it out again, since the others compare untranslated
 * text.
 */
#include "fonts/convert/ConvertError.h"
#include "fonts/convert/FontConvert.h"
#include "platform/text/PseudoBundle.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::FontConvert {
namespace {

TEST(FontConvertModel, TheFirstFourOfAtLeastTwelveBytesTellTheContainer)
{
    struct Case {
        QByteArray bytes;
        Container container;
    };
    // A four-byte signature plus these eight zeros makes 12 bytes, the shortest input that is
    // examined.
    const QByteArray eight(8, '\0');
    // Signatures that contain NUL bytes are built with an explicit length of 4; as plain C strings
    // they would be empty. Case counts too: "OTTo" is not "OTTO".
    const Case cases[] = {
        {"wOFF" + QByteArray(7, '\0'), Container::unrecognized},  // 11 bytes: too short to look at
        {"wOFF" + eight, Container::woff},                       // nothing past the signature is looked at
        {"wOF2" + eight, Container::woff2},
        {"ttcf" + eight, Container::collection},
        {QByteArray("\x00\x01\x00\x00", 4) + eight, Container::sfnt},
        {"OTTO" + eight, Container::sfnt},
        {"true" + eight, Container::sfnt},
        {QByteArray("\x00\x02\x00\x00", 4) + eight, Container::unrecognized},  // sfnt version 2.0
        {"OTTo" + eight, Container::unrecognized},
        {{}, Container::unrecognized},
    };
    // Printed as hex because most of the bytes are not printable.
    for (const Case& c : cases)
        EXPECT_EQ(sniff(c.bytes), c.container) << c.bytes.toHex().toStdString();
}

TEST(FontConvertModel, ContainersCorrespondToTheFormatsTheyAlreadyAre)
{
    EXPECT_EQ(formatOf(Container::sfnt), Format::desktop);
    EXPECT_EQ(formatOf(Container::woff), Format::woff);
    EXPECT_EQ(formatOf(Container::woff2), Format::woff2);
    // A collection counts as none of the formats, so no target can be the one it already has.
    EXPECT_EQ(formatOf(Container::collection), std::nullopt);
    EXPECT_EQ(formatOf(Container::unrecognized), std::nullopt);
}

TEST(FontConvertModel, FormatsComeFromTheirExactRawValuesAndCarryTheirLabels)
{
    EXPECT_EQ(Format::fromRawValue(u"woff2"), Format::woff2);
    // Raw values are matched with their case, and a file extension such as "ttf" is not one of
    // them.
    EXPECT_EQ(Format::fromRawValue(u"WOFF2"), std::nullopt);
    EXPECT_EQ(Format::fromRawValue(u"desktop"), Format::desktop);
    EXPECT_EQ(Format::fromRawValue(u"ttf"), std::nullopt);
    EXPECT_EQ(Format(Format::woff).rawValue(), u"woff"_s);
    EXPECT_EQ(label(Format::desktop), u"TTF / OTF"_s);
    EXPECT_EQ(label(Format::woff2), u"WOFF2"_s);
    EXPECT_EQ(label(Format::woff), u"WOFF"_s);
}

TEST(FontConvertModel, EachErrorIsTheUsersSentenceNamingTheFile)
{
    EXPECT_EQ(ConvertError::same(u"Inter.woff"_s, label(Format::woff)).message(), u"Inter.woff is already WOFF."_s);
    EXPECT_EQ(ConvertError::same(u"Book.otf"_s, label(Format::desktop)).message(),
              u"Book.otf is already TTF / OTF."_s);
    EXPECT_EQ(ConvertError::unreadable(u"notes.ttf"_s).message(), u"notes.ttf is not a readable font."_s);
    EXPECT_EQ(ConvertError::collection(u"Family.woff2"_s).message(),
              u"Family.woff2 is a font collection — not supported yet."_s);
    // The parts of the sentence remain available separately; the detail is the label passed in.
    const ConvertError same = ConvertError::same(u"Inter.woff"_s, u"WOFF"_s);
    EXPECT_EQ(same.kind(), ConvertError::Kind::same);
    EXPECT_EQ(same.name(), u"Inter.woff"_s);
    EXPECT_EQ(same.detail(), u"WOFF"_s);
}

TEST(FontConvertModel, AFailedWriteNamesTheFileAndThePlatformsReason)
{
    QTemporaryDir folder;
    // QSaveFile does not create missing folders, so opening fails on purpose and supplies a
    // genuine system message. The test compares with that text because its wording varies by
    // platform.
    QSaveFile output(folder.filePath(u"missing/A.ttf"_s));
    ASSERT_FALSE(output.open(QIODevice::WriteOnly));
    const QString reason = output.errorString();
    ASSERT_FALSE(reason.isEmpty());
    const ConvertError error = ConvertError::failed(u"A.ttf"_s, reason);
    EXPECT_EQ(error.message(), u"A.ttf: "_s + reason);
    EXPECT_EQ(error.kind(), ConvertError::Kind::failed);
}

TEST(FontConvertModel, UnderThePseudoLanguageTheLookedUpSentencesAreMarkedAndFailedIsNot)
{
    // The brackets enclose the whole sentence with the file name already filled in. A failed error
    // joins name and reason without a lookup, so it stays bare.
    PseudoBundle bundle;
    bundle.install();
    EXPECT_EQ(ConvertError::unreadable(u"A.ttf"_s).message(), u"⟦A.ttf is not a readable font.⟧"_s);
    EXPECT_EQ(ConvertError::collection(u"A.ttc"_s).message(), u"⟦A.ttc is a font collection — not supported yet.⟧"_s);
    EXPECT_EQ(ConvertError::same(u"A.woff"_s, u"WOFF"_s).message(), u"⟦A.woff is already WOFF.⟧"_s);
    EXPECT_EQ(ConvertError::failed(u"A.ttf"_s, u"too many tables"_s).message(), u"A.ttf: too many tables"_s);
    // Without this the marks could reach later tests in the same process.
    QCoreApplication::removeTranslator(&bundle);
}

TEST(FontConvertModel, TheExtensionsAreTheSixLowerCaseOnes)
{
    EXPECT_EQ(extensions(), (QSet<QString>{u"ttf"_s, u"otf"_s, u"woff"_s, u"woff2"_s, u"ttc"_s, u"otc"_s}));
    // The set has lower-case entries and lookups are exact, so a suffix must be lowered before it
    // is looked up.
    EXPECT_TRUE(extensions().contains(u"OTC"_s.toLower()));
    EXPECT_FALSE(extensions().contains(u"OTC"_s));
    EXPECT_FALSE(extensions().contains(u"dfont"_s)) << "the library's own set has it, the converter's not";
    // Equal addresses show that both calls return a reference to one set.
    EXPECT_EQ(&extensions(), &extensions()) << "built once and shared";
}

} // namespace
} // namespace tarnwick::FontConvert
