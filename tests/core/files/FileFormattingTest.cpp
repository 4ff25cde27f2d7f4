/*
 * Checks how byte counts and dates are put into words. Both depend on state shared by the whole
 * process: byte counts on the installed translators, dates on the default locale. Each test that
 * changes that state restores it before ending, or later tests would see other texts. The helpers
 * stand in for a translation file by answering a single key.
 */
#include "core/files/FileFormatting.h"

#include "platform/text/Localization.h"
#include "platform/text/PseudoBundle.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

using namespace tarnwick;

namespace {

// A translation table that knows one key.
class OneTranslation : public QTranslator {
public:
    // Keeps the key as a bare pointer, so it must outlive the object; the string literals passed
    // here do.
    OneTranslation(const char* key, QString text) : key_(key), text_(std::move(text)) {}

    // A null string for any other text makes Qt ask the next translator and finally use the source
    // text.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (std::strcmp(context, kTranslationContext) == 0 && std::strcmp(sourceText, key_) == 0)
            return text_;
        return {};
    }
    // A QTranslator without a loaded file would report itself as empty.
    bool isEmpty() const override { return false; }

private:
    const char* key_;
    QString text_;
};

// Installs a translator for the length of a scope, also when a check leaves the test early. It
// holds a reference, so it is declared after the translator and destroyed before it.
class InstalledTranslator {
public:
    explicit InstalledTranslator(QTranslator& translator) : translator_(translator)
    {
        QCoreApplication::installTranslator(&translator_);
    }
    ~InstalledTranslator() { QCoreApplication::removeTranslator(&translator_); }

private:
    QTranslator& translator_;
};

} // namespace

TEST(FormatBytesTest, DecimalUnitsWithOneDigit)
{
    // Units step by 1000 and a zero decimal is dropped. The unit is chosen before rounding:
    // 999,999 bytes are 999.999 KB, which rounds to 1000 KB and does not move on to 1 MB. Beyond
    // TB the number just grows, and negative counts stay in bytes.
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0 B"},
        {999, "999 B"},
        {1000, "1 KB"},
        {1049, "1 KB"},
        {1050, "1.1 KB"},
        {1250, "1.2 KB"},  // an exact half rounds to even, as printf does
        {1536, "1.5 KB"},
        {999'999, "1000 KB"},
        {1'000'000, "1 MB"},
        {2'500'000'000, "2.5 GB"},
        {1'000'000'000'000, "1 TB"},
        {5'000'000'000'000'000, "5000 TB"},
        {-5, "-5 B"},
        {-1'000'000, "-1000000 B"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(formatBytes(bytes), QString::fromUtf8(text)) << bytes;
}

TEST(FormatBytesTest, LocalisedDecimalPoint)
{
    OneTranslation comma("decimal point", QStringLiteral(","));
    InstalledTranslator installed(comma);

    EXPECT_EQ(decimalPoint(), ",");
    EXPECT_EQ(formatBytes(1536), "1,5 KB");
    EXPECT_EQ(formatBytes(1000), "1 KB");
    EXPECT_EQ(formatBytes(2'500'000'000), "2,5 GB");
}

TEST(FormatBytesTest, DecimalPointLongerThanOneCharacterIsIgnored)
{
    OneTranslation wordy("decimal point", QStringLiteral("point"));
    InstalledTranslator installed(wordy);
    // A translation that is not a single character falls back to the point, so a mistaken entry
    // cannot end up inside numbers.
    EXPECT_EQ(decimalPoint(), ".");
    EXPECT_EQ(formatBytes(1536), "1.5 KB");
}

TEST(FormatBytesTest, PseudoLanguageKeepsThePlainPoint)
{
    std::vector<std::unique_ptr<QTranslator>> translations;
    // The wrapped table asks for a comma, yet the number keeps its point while the unit is marked.
    translations.push_back(std::make_unique<OneTranslation>("decimal point", QStringLiteral(",")));
    PseudoBundle bundle(std::move(translations));
    bundle.install();

    EXPECT_EQ(decimalPoint(), ".");
    EXPECT_EQ(formatBytes(1536), "1.5 " + pseudoMarked("KB"));
    QCoreApplication::removeTranslator(&bundle);
}

TEST(FileDateFormatterTest, TheLocalesShortFormWithTheWholeYearInLocalTimeAndIsoInC)
{
    // A default-constructed QLocale copies the current default, which the last line puts back.
    const QLocale previous;
    // The 59 seconds are dropped, not rounded up: the expected time stays 09:05.
    const QDateTime local(QDate(2024, 3, 1), QTime(9, 5, 59), Qt::LocalTime);
    const struct {
        QLocale locale;
        const char* starts;
    } cases[] = {
        {QLocale::c(), "2024-03-01 09:05"},
        {QLocale(QLocale::German, QLocale::Germany), "01.03.2024 09:05"},
        {QLocale(QLocale::Czech, QLocale::CzechRepublic), "01.03.2024 9:05"},
        // The American clock's AM follows a space of the locale's choosing.
        {QLocale(QLocale::English, QLocale::UnitedStates), "3/1/2024 9:05"},
    };
    for (const auto& [locale, starts] : cases) {
        QLocale::setDefault(locale);
        SCOPED_TRACE(locale.name().toStdString());
        const QString shown = fileDateFormatter.string(local);
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(starts))) << shown.toStdString();
        // The same instant given in UTC has to show the same local clock time.
        EXPECT_EQ(fileDateFormatter.string(local.toUTC()), shown) << "local time";
    }
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(fileDateFormatter.string(local), "2024-03-01 09:05") << "nothing kept from the locale before";
    QLocale::setDefault(previous);
}
