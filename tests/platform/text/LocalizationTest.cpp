/*
 * Checks how interface texts are looked up, counted, marked and split around a link. Translations
 * come from tables in memory that are installed as Qt translators, and the pseudo-language wraps
 * texts in ⟦ and ⟧. Both act on the whole application, so helper objects tie them to a scope and
 * no test leaves them behind for the next. The fixture sets the default locale because the numbers
 * in translated phrases follow it.
 */
#include "platform/text/Localization.h"
#include "platform/text/PseudoBundle.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// A string table in memory, answering in the system's translation context.
class TableTranslator : public QTranslator {
public:
    explicit TableTranslator(QHash<QString, QString> table) : table_(std::move(table)) {}

    // A text that is not in the table gives a null string, which Qt takes as no translation, so it
    // goes on to other translators and in the end to the source text.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, kTranslationContext) != 0)
            return {};
        ++lookups;
        return table_.value(QString::fromUtf8(sourceText));
    }
    // QTranslator calls itself empty unless a translation file was loaded, so the table has to
    // answer instead.
    bool isEmpty() const override { return table_.isEmpty(); }

    // Lets a test show that a text was not looked up at all; mutable because translate is const.
    mutable int lookups = 0;

private:
    QHash<QString, QString> table_;
};

// Installs a translation table for the length of a test.
class InstalledTable {
public:
    explicit InstalledTable(QHash<QString, QString> table) : translator(std::move(table))
    {
        QCoreApplication::installTranslator(&translator);
    }
    // Runs before the member is destroyed, so the application does not keep a pointer to a dead
    // translator.
    ~InstalledTable() { QCoreApplication::removeTranslator(&translator); }

    TableTranslator translator;
};

std::vector<std::unique_ptr<QTranslator>> tables(QHash<QString, QString> table)
{
    std::vector<std::unique_ptr<QTranslator>> translations;
    // A unique_ptr cannot be copied out of an initializer list, so the vector is filled by a move.
    translations.push_back(std::make_unique<TableTranslator>(std::move(table)));
    return translations;
}

// The pseudo-language over a translation table, for the length of a test.
class PseudoLanguage {
public:
    explicit PseudoLanguage(QHash<QString, QString> table = {}) : bundle(tables(std::move(table)))
    {
        bundle.install();
    }
    // Nothing is removed by hand: destroying the bundle ends the pseudo-language, which
    // PseudoLanguageEndsWithItsBundle checks.
    PseudoBundle bundle;
};

// Number formatting must not follow the machine's region.
class LocalizationTest : public testing::Test {
protected:
    // The C locale writes 1234 without a separator, which the expected phrases rely on.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

} // namespace

TEST_F(LocalizationTest, PseudoMarkingFollowsTheMarkRules)
{
    struct Case {
        QString text;
        QString expected;
    };
    // Blank texts, no-break spaces included, get no marks, and outer blanks stay inside them. A
    // text already wrapped is left alone, but a closing mark by itself or an opening one in the
    // middle does not count as wrapped.
    const Case cases[] = {
        {"Done", u"⟦Done⟧"_s},
        {" Done ", u"⟦ Done ⟧"_s},
        {"", ""},
        {"  ", "  "},
        {"\n\r\n", "\n\r\n"},
        {u"\u00a0\t"_s, u"\u00a0\t"_s},
        {u"⟦Done⟧"_s, u"⟦Done⟧"_s},
        {u"Done⟧"_s, u"⟦Done⟧⟧"_s},
        {u"x⟦y"_s, u"⟦x⟦y⟧"_s},
    };
    // Must outlive the loop, since pseudoMarked changes nothing without a pseudo-language.
    PseudoLanguage pseudo;
    for (const Case& c : cases)
        EXPECT_EQ(pseudoMarked(c.text), c.expected) << c.text.toStdString();
}

TEST_F(LocalizationTest, WithoutPseudoLanguageTextsAreUnchanged)
{
    for (const QString& text : {u"Done"_s, u" Done "_s, u""_s, u"Done⟧"_s})
        EXPECT_EQ(pseudoMarked(text), text);
    EXPECT_EQ(localized("Done"), "Done");
    EXPECT_FALSE(PseudoBundle::isActive());
}

TEST_F(LocalizationTest, PseudoLanguageEndsWithItsBundle)
{
    {
        PseudoLanguage pseudo;
        EXPECT_TRUE(PseudoBundle::isActive());
    }
    EXPECT_FALSE(PseudoBundle::isActive());
    EXPECT_EQ(localized("Done"), "Done");
}

TEST_F(LocalizationTest, ALookedUpLiteralCarriesOnePairOfMarks)
{
    PseudoLanguage pseudo({{"Done", "Hotovo"}});
    // Looking up and marking in a row must still give a single pair. Cancel is not in the table,
    // so its source text gets the marks.
    EXPECT_EQ(pseudoMarked(localized("Done")), u"⟦Hotovo⟧"_s);
    EXPECT_EQ(pseudoMarked(localized("Cancel")), u"⟦Cancel⟧"_s);
}

TEST_F(LocalizationTest, PseudoLanguageMarksQtsOwnLookups)
{
    PseudoLanguage pseudo;
    // This context is one of Qt's own, and the table is empty, yet the text comes back marked.
    EXPECT_EQ(QCoreApplication::translate("QDialogButtonBox", "OK"), u"⟦OK⟧"_s);
    // An empty key comes back as it is.
    EXPECT_EQ(QCoreApplication::translate("QDialogButtonBox", ""), "");
}

TEST_F(LocalizationTest, LocalizedUsesTranslationsAndSkipsEmptyTexts)
{
    InstalledTable table({{"Done", "Hotovo"}});
    EXPECT_EQ(localized("Done"), "Hotovo");
    EXPECT_EQ(localized("Untranslated"), "Untranslated");

    // The result alone would prove nothing, as an empty text comes back empty either way; the
    // unchanged counter shows that no lookup took place.
    const int lookupsBefore = table.translator.lookups;
    EXPECT_EQ(localized(""), "");
    EXPECT_EQ(table.translator.lookups, lookupsBefore);
}

TEST_F(LocalizationTest, CountPhraseWithoutTranslations)
{
    struct Case {
        qint64 count;
        QString one;
        std::optional<QString> other;
        std::optional<QString> numberText;
        QString expected;
    };
    // Only a count of exactly 1 takes the singular, so 0 and -1 do not. Where no plural is given,
    // an s is added to the singular. A number text replaces the digits but has no say in the form.
    const Case cases[] = {
        {1, "file", {}, {}, "1 file"},
        {0, "file", {}, {}, "0 files"},
        {2, "folder", QString("folders"), {}, "2 folders"},
        {3, "passage", {}, {}, "3 passages"},
        {-1, "file", {}, {}, "-1 files"},
        {1234, "file", {}, QString("1,234"), "1,234 files"},
        {1, "child", QString("children"), {}, "1 child"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(countPhrase(c.count, c.one, c.other, c.numberText), c.expected)
            << c.expected.toStdString();
}

TEST_F(LocalizationTest, CountPhraseWithATranslationReplacesTheRenderedNumber)
{
    // The key is %lld followed by the singular, even for 1234. The count is put into the
    // translation first, and a number text, if given, then takes its place.
    InstalledTable table({{"%lld file", "%lld souborů"}});
    EXPECT_EQ(countPhrase(1234, "file"), u"1234 souborů"_s);
    EXPECT_EQ(countPhrase(1234, "file", std::nullopt, QString("1,234")), u"1,234 souborů"_s);
    EXPECT_EQ(countPhrase(7, "file", std::nullopt, QString("07")), u"07 souborů"_s);
    // Only the first rendering of the number is replaced.
    InstalledTable repeated({{"%lld folder", "%lld (%lld)"}});
    EXPECT_EQ(countPhrase(5, "folder", std::nullopt, QString("05")), "05 (5)");
}

TEST_F(LocalizationTest, CountPhraseTranslationsGroupDigitsAsTheLocaleDoes)
{
    // Qt's own locale data, so the test does not depend on the machine's.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // All three placeholders are filled with grouped digits. The count of 3,000,000,000 is beyond
    // a 32-bit int, so it must not be narrowed on the way, and the 2 in "2 folders" is not the
    // count and stays.
    const struct {
        qint64 count;
        QString translation;
        QString expected;
    } cases[] = {
        {1234, "%n files", "1,234 files"},
        {1234, "%Ln files", "1,234 files"},
        {1234, "%lld files", "1,234 files"},
        {12345, "%n files in 2 folders", "12,345 files in 2 folders"},
        {3'000'000'000, "%n files", "3,000,000,000 files"},
        {7, "%n file", "7 file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.translation.toStdString());
        InstalledTable table({{"%lld file", c.translation}});
        EXPECT_EQ(countPhrase(c.count, "file"), c.expected);
    }
    InstalledTable table({{"%lld file", "%n files"}});
    // Under this locale the number is rendered as 1,234; all of it, comma included, has to give
    // way to the number text.
    EXPECT_EQ(countPhrase(1234, "file", std::nullopt, QString("01234")), "01234 files");
}

TEST_F(LocalizationTest, CountPhraseWithoutTheNumberInItsTranslationIsReturnedAsFormatted)
{
    InstalledTable table({{"%lld item", "one item"}});
    // There is no number to replace, so the number text is dropped.
    EXPECT_EQ(countPhrase(1, "item", std::nullopt, QString("01")), "one item");
}

TEST_F(LocalizationTest, CountPhraseIsNeverTranslatedInThePseudoLanguage)
{
    // The table does hold a translation for this key, yet the phrase is built from the source
    // words. A number text still goes in, inside the marks.
    PseudoLanguage pseudo({{"%lld file", "%lld souborů"}});
    EXPECT_EQ(countPhrase(2, "file"), u"⟦2 files⟧"_s);
    EXPECT_EQ(countPhrase(1, "file", std::nullopt, QString("01")), u"⟦01 file⟧"_s);
}

TEST_F(LocalizationTest, ColumnTitlesPreferTheirColumnTranslation)
{
    {
        InstalledTable table({{"Size", "Velikost"}});
        EXPECT_EQ(localizedColumnTitle("Size"), "Velikost");
    }
    {
        // The column has a key of its own, so a heading can be shorter than the same word
        // elsewhere; without that entry the plain key is used, as above.
        InstalledTable table({{"Size", "Velikost"}, {"Size (column)", "Vel."}});
        EXPECT_EQ(localizedColumnTitle("Size"), "Vel.");
    }
    {
        // Here the column entry is passed over although it exists, and the plain translation gets
        // the marks.
        PseudoLanguage pseudo({{"Size", "Velikost"}, {"Size (column)", "Vel."}});
        EXPECT_EQ(localizedColumnTitle("Size"), u"⟦Velikost⟧"_s);
    }
    EXPECT_EQ(localizedColumnTitle("Kind"), "Kind");
}

TEST_F(LocalizationTest, LinkPartsSplitsAtTheFirstBracketedSpan)
{
    struct Case {
        QString text;
        LinkedSentence expected;
    };
    // Spaces and tabs next to the brackets are trimmed, but a line break is kept, as the last case
    // shows. Without a link the text stays whole, even its trailing blank, and a closing bracket
    // before the opening one makes no link. Brackets after the first pair remain plain text.
    const Case cases[] = {
        {"or [browse] your Mac", {"or", QString("browse"), "your Mac"}},
        {"[Open]", {"", QString("Open"), ""}},
        {"no brackets here ", {"no brackets here ", std::nullopt, ""}},
        {"a ] b [ c", {"a ] b [ c", std::nullopt, ""}},
        {"x [y] z [w]", {"x", QString("y"), "z [w]"}},
        {"\tx\t[ y ]\nz ", {"x", QString("y"), "\nz"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linkParts(c.text), c.expected) << c.text.toStdString();
}
