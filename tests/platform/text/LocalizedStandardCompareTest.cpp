#include "platform/text/AsciiCollation.h"
#include "platform/text/LocalizedStandardCompare.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <thread>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

struct Case {
    QString first;
    QString second;
    std::weak_ordering order;
};

QString digits(qsizetype count, char16_t digit)
{
    return QString(count, QChar(digit));
}

// The answers under the root collation, which the tests' C locale maps to.
const std::vector<Case> kCases = {
    {u"file2"_s, u"file10"_s, std::weak_ordering::less},
    {u"IMG_0042.jpg"_s, u"IMG_42.jpg"_s, std::weak_ordering::equivalent},
    {u"IMG_0042.jpg"_s, u"IMG_100.jpg"_s, std::weak_ordering::less},
    {u"a0"_s, u"a000"_s, std::weak_ordering::equivalent},
    {u"a1b"_s, u"a01a"_s, std::weak_ordering::greater},  // equal numbers, then the letters
    {u"v18446744073709551616"_s, u"v18446744073709551615"_s, std::weak_ordering::greater},
    {u"v0000123456789012345678901234567890"_s, u"v123456789012345678901234567891"_s, std::weak_ordering::less},
    // ICU takes at most 254 digits as one number: the 255-digit one is read
    // as two numbers and loses to the larger 254-digit one.
    {u"1"_s + digits(254, u'0'), digits(254, u'9'), std::weak_ordering::less},
    {digits(254, u'9') + u"a"_s, digits(254, u'9') + u"B"_s, std::weak_ordering::less},
    {u"apple"_s, u"Banana"_s, std::weak_ordering::less},
    {u"README"_s, u"readme"_s, std::weak_ordering::equivalent},
    {u"Report 7"_s, u"report_7"_s, std::weak_ordering::less},  // space, then "_", then digits, then letters
    {u"_z"_s, u"0a"_s, std::weak_ordering::less},
    {u"99"_s, u"a"_s, std::weak_ordering::less},
    {u"a1"_s, u"a-1"_s, std::weak_ordering::greater},
    {u"a-b"_s, u"ab"_s, std::weak_ordering::less},
    {u"abc"_s, u"abcd"_s, std::weak_ordering::less},
    {u"a"_s, u"a1"_s, std::weak_ordering::less},
    {u"ch"_s, u"h"_s, std::weak_ordering::less},
    {u"a\x01" "b"_s, u"ab"_s, std::weak_ordering::equivalent},  // ICU ignores most control characters,
    {u"a\tb"_s, u"a b"_s, std::weak_ordering::less},            // but sorts a tab as white space
    {u"e"_s, u"é"_s, std::weak_ordering::less},                  // accents still count
    {u"Ångström"_s, u"angstrom"_s, std::weak_ordering::greater},
    {u"naïve10"_s, u"naive9"_s, std::weak_ordering::greater},
    {u"résumé"_s, u"resume2"_s, std::weak_ordering::less},
    {u""_s, u"a"_s, std::weak_ordering::less},
    {u""_s, u"\x01"_s, std::weak_ordering::less},  // empty goes first even before what ICU ignores
    {u""_s, u""_s, std::weak_ordering::equivalent},
};

std::string describe(const QString& first, const QString& second)
{
    return (first.left(40) + u" / "_s + second.left(40)).toStdString();
}

TEST(LocalizedStandardCompareTest, IgnoresCaseAndComparesDigitRunsByValue)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(describe(c.first, c.second));
        EXPECT_TRUE(localizedStandardCompare(c.first, c.second) == c.order);
        EXPECT_TRUE(localizedStandardCompare(c.second, c.first) == (0 <=> c.order));
    }
}

TEST(LocalizedStandardCompareTest, GivesTheSameAnswersOnOtherThreads)
{
    std::vector<std::thread> threads;
    std::vector<int> mismatches(4, 0);
    for (int& count : mismatches) {
        threads.emplace_back([&count] {
            for (int round = 0; round < 200; ++round) {
                for (const Case& c : kCases) {
                    if (localizedStandardCompare(c.first, c.second) != c.order)
                        ++count;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

// A thread reads the locale when it first compares.
std::weak_ordering compareOnNewThread(const QLocale& locale, QStringView first, QStringView second)
{
    const QLocale previous;
    QLocale::setDefault(locale);
    std::optional<std::weak_ordering> order;
    std::thread([&] { order = localizedStandardCompare(first, second); }).join();
    QLocale::setDefault(previous);
    return *order;
}

TEST(LocalizedStandardCompareTest, FollowsTheLocaleOfTheThread)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale czech(QLocale::Czech, QLocale::Czechia);
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Czech sorts "ch" as one letter after "h".
    EXPECT_TRUE(compareOnNewThread(english, u"chata", u"hrad") < 0);
    EXPECT_TRUE(compareOnNewThread(czech, u"chata", u"hrad") > 0);
    EXPECT_TRUE(compareOnNewThread(czech, u"Chata 2", u"chata 10") < 0);
    EXPECT_TRUE(compareOnNewThread(czech, u"cena", u"hrad") < 0);
    // Russian puts Cyrillic before Latin.
    EXPECT_TRUE(compareOnNewThread(english, u"яблоко", u"apple") > 0);
    EXPECT_TRUE(compareOnNewThread(russian, u"яблоко", u"apple") < 0);
}

// The ASCII shortcut against the collator it was learnt from, one locale at
// a time.
struct LocaleCase {
    const char* name;
    bool shortcut;      // whether the locale's ASCII order reduces to ranks
    bool contractions;  // whether it has contractions of ASCII letters
};

void PrintTo(const LocaleCase& locale, std::ostream* out)
{
    *out << locale.name;
}

class AsciiCollationTest : public ::testing::TestWithParam<LocaleCase> {
protected:
    void SetUp() override
    {
        collator = openStandardCollator(QLocale(QString::fromLatin1(GetParam().name)));
        ASSERT_TRUE(collator.isValid());
        ascii = AsciiCollation::learn(*collator.getAlias());
        ASSERT_EQ(ascii.has_value(), GetParam().shortcut);
    }

    std::weak_ordering collate(QStringView first, QStringView second) const
    {
        return ucol_strcoll(collator.getAlias(), first.utf16(), int32_t(first.size()), second.utf16(),
                            int32_t(second.size()))
            <=> 0;
    }

    // Whether the shortcut answered; a wrong answer fails the test.
    bool expectCollatorsAnswer(const QString& first, const QString& second) const
    {
        SCOPED_TRACE(describe(first, second));
        const std::optional<std::weak_ordering> order = ascii->compare(first, second);
        if (order) {
            EXPECT_TRUE(*order == collate(first, second));
        }
        return order.has_value();
    }

    icu::LocalUCollatorPointer collator;
    std::optional<AsciiCollation> ascii;
};

// Pairs whose first difference is followed by a character that may join
// what came before: a combining mark, a digit of another script, the rest of
// a contraction, a character ICU ignores.
const std::vector<std::pair<QString, QString>> kJoiningPairs = {
    {u"<\u0338"_s, u"<a"_s},       {u"a<\u0338"_s, u"b<"_s},     {u"1\u0663"_s, u"1a"_s},
    {u"19\u0663"_s, u"2"_s},       {u"l\u00B7"_s, u"la"_s},       {u"al\u00B7"_s, u"b"_s},
    {u"a\u0301"_s, u"ab"_s},       {u"ab\u0301"_s, u"ac"_s},      {u"dz\u030C"_s, u"da"_s},
    {u"dz\u030Ca"_s, u"dzb"_s},    {u"Dz\u030C"_s, u"Dzb"_s},     {u"dz\u0323\u030C"_s, u"dy"_s},
    {u"a\x01"_s, u"a"_s},          {u"ab\x01"_s, u"ac"_s},        {u"chx\u0301"_s, u"cia"_s},
    {u"lj"_s, u"lz"_s},             {u"Nja"_s, u"Nz"_s},            {u"\u00E9"_s, u"e"_s},
    // Decided by the joining character: 13 against 12, Danish "a" with a
    // ring after "z", 305 against 35.
    {u"1\u0663"_s, u"12"_s},       {u"a\u030A"_s, u"b"_s},        {u"\u066305"_s, u"\u06635"_s},
};

TEST_P(AsciiCollationTest, AgreesWithTheCollatorOnTrickyPairs)
{
    if (!ascii)
        return;
    for (const Case& c : kCases) {
        expectCollatorsAnswer(c.first, c.second);
        expectCollatorsAnswer(c.second, c.first);
    }
    for (const auto& [first, second] : kJoiningPairs) {
        expectCollatorsAnswer(first, second);
        expectCollatorsAnswer(second, first);
    }
    EXPECT_FALSE(ascii->compare(u"e", u"\u00E9"));
    EXPECT_FALSE(ascii->compare(u"a\x01" "b", u"ab"));
    EXPECT_FALSE(ascii->compare(u"1"_s + digits(254, u'0'), u"2"));
    EXPECT_TRUE(ascii->compare(u"0"_s + digits(254, u'9'), u"2"));  // leading zeros do not count
}

// A case level tells case apart even at primary strength, where ranks are
// learnt; nothing in them may then claim that "A" and "a" differ in primary.
TEST(AsciiCollationCaseLevelTest, AgreesWithACollatorThatComparesCase)
{
    icu::LocalUCollatorPointer collator = openStandardCollator(QLocale::c());
    UErrorCode status = U_ZERO_ERROR;
    ucol_setAttribute(collator.getAlias(), UCOL_CASE_LEVEL, UCOL_ON, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    const std::optional<AsciiCollation> ascii = AsciiCollation::learn(*collator.getAlias());
    if (!ascii)
        return;
    for (const auto& [first, second] : {std::pair{u"Aa", u"ab"}, std::pair{u"aB", u"Ba"}, std::pair{u"A", u"a"}}) {
        const std::optional<std::weak_ordering> order = ascii->compare(first, second);
        if (order) {
            EXPECT_TRUE(*order == (ucol_strcoll(collator.getAlias(), first, -1, second, -1) <=> 0));
        }
    }
}

// A contraction of printable characters and a combining mark, sorting apart
// from its first character: reading "ab" as two ranks would be wrong even
// though both are printable.
TEST(AsciiCollationTailoringTest, StopsWhereAContractionMayBegin)
{
    const std::u16string rules = u"&z < ab\u0301";
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUCollatorPointer collator(
        ucol_openRules(rules.data(), int32_t(rules.size()), UCOL_DEFAULT, UCOL_SECONDARY, nullptr, &status));
    ucol_setAttribute(collator.getAlias(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    const std::optional<AsciiCollation> ascii = AsciiCollation::learn(*collator.getAlias());
    ASSERT_TRUE(ascii);
    for (const auto& [first, second] : {std::pair{u"ab\u0301", u"b"}, std::pair{u"xab\u0301", u"xb"},
                                        std::pair{u"ab\u0301", u"ac"}, std::pair{u"ab", u"b"}}) {
        SCOPED_TRACE(describe(QString::fromUtf16(first), QString::fromUtf16(second)));
        const std::optional<std::weak_ordering> order = ascii->compare(first, second);
        if (order) {
            EXPECT_TRUE(*order == (ucol_strcoll(collator.getAlias(), first, -1, second, -1) <=> 0));
        }
    }
    EXPECT_TRUE(ascii->compare(u"b", u"c"));
}

// Random names built from the parts that decide orders: digit runs with and
// without leading zeros, separators, letters in both cases (among them those
// that Czech, Croatian, Turkish and Danish treat specially), now and then
// anything printable; most pairs are a name and a small change of it, so
// that they share a prefix. Names may also take characters that join what
// comes before them.
class NameMaker {
public:
    explicit NameMaker(bool joining) : m_joining(joining) {}

    QString name()
    {
        QString text;
        const int parts = below(6);
        for (int part = 0; part < parts; ++part) {
            switch (below(m_joining ? 5 : 4)) {
            case 0:
                text += digitRun();
                break;
            case 1:
                text += pick(u" ._-()~+");
                break;
            case 2:
                text += pick(u"aAbBcChHdDiIjJlLnNyYsSzZ");
                break;
            case 3:
                text += QChar(char16_t(u' ' + below(95)));
                break;
            default:
                text += pick(u"\u0301\u030C\u0323\u0338\u00B7\u0387\u0663\u00A0\u00E9\u017E\x01\t");
            }
        }
        return text;
    }

    QString changed(QString text)
    {
        const qsizetype at = text.isEmpty() ? 0 : below(int(text.size()));
        switch (below(6)) {
        case 0:
            if (!text.isEmpty())
                text[at] = text[at].isUpper() ? text[at].toLower() : text[at].toUpper();
            break;
        case 1:
            text.insert(at, digitRun());
            break;
        case 2:
            text.insert(at, u'0');
            break;
        case 3:
            text.remove(at, 1);
            break;
        case 4:
            text.truncate(at);
            break;
        default:
            text += name();
        }
        return text;
    }

private:
    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }

    QChar pick(QStringView from) { return from[below(int(from.size()))]; }

    QString digitRun()
    {
        QString run = QString(below(3) == 0 ? below(4) : 0, u'0');
        const int length = below(8) == 0 ? 1 + below(40) : 1 + below(3);
        for (int digit = 0; digit < length; ++digit)
            run += QChar(char16_t(u'0' + below(10)));
        return run;
    }

    bool m_joining;
    std::mt19937 m_random{20240317};
};

constexpr int kRandomPairs = 20'000;

TEST_P(AsciiCollationTest, AgreesWithTheCollatorOnRandomNames)
{
    if (!ascii)
        return;
    NameMaker maker(false);
    int answered = 0;
    for (int pair = 0; pair < kRandomPairs && !HasFailure(); ++pair) {
        const QString first = maker.name();
        answered += expectCollatorsAnswer(first, pair % 4 == 0 ? maker.name() : maker.changed(first));
    }
    // Only a locale's own contractions send printable ASCII to the collator.
    if (GetParam().contractions)
        EXPECT_GT(answered, kRandomPairs / 10);
    else
        EXPECT_EQ(answered, kRandomPairs);
}

TEST_P(AsciiCollationTest, AgreesWithTheCollatorWhereOtherCharactersFollow)
{
    if (!ascii)
        return;
    NameMaker maker(true);
    int answered = 0;
    for (int pair = 0; pair < kRandomPairs && !HasFailure(); ++pair) {
        const QString first = maker.name();
        answered += expectCollatorsAnswer(first, pair % 4 == 0 ? maker.name() : maker.changed(first));
    }
    EXPECT_GT(answered, kRandomPairs / 10);
}

// Names that tempt a key to disagree with the comparison: digit runs with
// leading zeros and beyond 254 digits, scripts side by side, accents, case
// ties, contractions such as the Czech "ch", what ICU ignores.
QStringList trickyNames()
{
    QStringList names = {
        u"file2"_s, u"file10"_s, u"file010"_s, u"file0010"_s, u"File10"_s, u"FILE10"_s,
        u"IMG_0042.jpg"_s, u"IMG_42.jpg"_s, u"IMG_100.jpg"_s, u"0"_s, u"00"_s, u"007 agent"_s,
        u"a1b"_s, u"a01a"_s, u"chata"_s, u"Chata 2"_s, u"chata 10"_s, u"hrad"_s, u"cena"_s, u"CH"_s,
        u"cz"_s, u"dž"_s, u"lj"_s, u"Nja"_s, u"yxa"_s, u"iz"_s, u"ı"_s, u"I"_s,
        u"İstanbul"_s, u"istanbul"_s, u"e"_s, u"é"_s, u"é"_s, u"École"_s,
        u"ecole"_s, u"Ångström"_s, u"angstrom"_s, u"aa"_s, u"æble"_s, u"zebra"_s,
        u"яблоко"_s, u"apple"_s, u"Αθήνα"_s,
        u"東京 2"_s, u"東京 10"_s, u"٣٠ file"_s, u"30 file"_s,
        u"a\x01" "b"_s, u"ab"_s, u"a\tb"_s, u"a b"_s, u"a-b"_s, u"a_b"_s, u"Report 7"_s, u"report_7"_s,
        u"naïve10"_s, u"naive9"_s, u"résumé"_s, u"resume2"_s, u""_s, u"\x01"_s,
        u"😀 smile"_s, u"ße"_s, u"sse"_s, u"v18446744073709551616"_s,
        u"v18446744073709551615"_s, u"1"_s + digits(254, u'0'), digits(254, u'9'),
        digits(254, u'9') + u"a"_s, digits(254, u'9') + u"B"_s,
    };
    for (const auto& [first, second] : kJoiningPairs)
        names << first << second;
    return names;
}

// Keys compare as their texts do, for every pair of tricky names, in each
// locale (on a thread of its own, as a thread reads the locale once). Only
// names with digits of another script go without a key: ICU compares
// "1" + Arabic-Indic three before "1a" in tailored locales, but keys them
// the other way round.
TEST_P(AsciiCollationTest, SortKeysOrderAsTheComparisonDoes)
{
    const QStringList names = trickyNames();
    const QLocale previous;
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().name)));
    std::vector<std::string> mismatches;
    std::thread([&] {
        std::vector<std::optional<QByteArray>> keys;
        for (const QString& name : names) {
            keys.push_back(localizedStandardSortKey(name));
            if (keys.back().has_value() == name.contains(u'\u0663'))
                mismatches.push_back("key present or missing wrongly: " + name.toStdString());
        }
        for (qsizetype first = 0; first < names.size(); ++first) {
            for (qsizetype second = 0; second < names.size(); ++second) {
                const std::optional<QByteArray>& a = keys[size_t(first)];
                const std::optional<QByteArray>& b = keys[size_t(second)];
                if (a && b && compareSortKeys(*a, *b) != localizedStandardCompare(names[first], names[second]))
                    mismatches.push_back(describe(names[first], names[second]));
            }
        }
    }).join();
    QLocale::setDefault(previous);
    EXPECT_EQ(mismatches, std::vector<std::string>{});
}

// A folder's path before two names leaves their order, by comparison and by
// key: sorting a one-folder listing by path reuses the names' keys. Not for
// the empty name, which goes before texts the collator ignores whole only
// while it stands alone.
TEST_P(AsciiCollationTest, AFolderBeforeTwoNamesLeavesTheirOrder)
{
    QStringList names = trickyNames();
    names.removeAll(QString());
    const QString folder = u"/home/\u0160t\u011Bp\u00E1n/Shots 10/"_s;
    const QLocale previous;
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().name)));
    std::vector<std::string> mismatches;
    std::thread([&] {
        for (const QString& first : names) {
            const std::optional<QByteArray> firstKey = localizedStandardSortKey(first);
            const std::optional<QByteArray> firstPathKey = localizedStandardSortKey(folder + first);
            for (const QString& second : names) {
                const std::weak_ordering alone = localizedStandardCompare(first, second);
                if (localizedStandardCompare(folder + first, folder + second) != alone)
                    mismatches.push_back("compared: " + describe(first, second));
                const std::optional<QByteArray> secondKey = localizedStandardSortKey(second);
                const std::optional<QByteArray> secondPathKey = localizedStandardSortKey(folder + second);
                if (firstKey && secondKey && firstPathKey && secondPathKey
                    && compareSortKeys(*firstPathKey, *secondPathKey) != compareSortKeys(*firstKey, *secondKey))
                    mismatches.push_back("keyed: " + describe(first, second));
            }
        }
    }).join();
    QLocale::setDefault(previous);
    EXPECT_EQ(mismatches, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Locales, AsciiCollationTest,
                         ::testing::Values(LocaleCase{"C", true, false}, LocaleCase{"cs_CZ", true, true},
                                           LocaleCase{"ru_RU", true, false}, LocaleCase{"tr_TR", true, false},
                                           LocaleCase{"da_DK", true, true}, LocaleCase{"hu_HU", true, true},
                                           LocaleCase{"hr_HR", true, true},
                                           // "y" shares the primary weight of "i"
                                           LocaleCase{"lt_LT", false, false}),
                         [](const ::testing::TestParamInfo<LocaleCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
