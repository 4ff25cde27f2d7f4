/*
 * Checks that lowercasedInRootLocale ignores the default locale, by lowering texts while that
 * default is Turkish.
 */
#include "platform/text/RootLowercase.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

TEST(RootLowercaseTest, LowersTheSameWhateverTheUsersLanguage)
{
    const QLocale saved;
    // Turkish rules lower "I" to a dotless "ı", so a locale-aware conversion would fail on the
    // "INDIGO" row.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const struct {
        QString text;
        QString lowered;
    } cases[] = {
        {u"INDIGO Ёлка"_s, u"indigo ёлка"_s},
        // A capital sigma ending a word takes its final form.
        {u"ΟΔΟΣ"_s, u"οδο\u03C2"_s},
        {u"𐐀"_s, u"𐐨"_s},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lowercasedInRootLocale(c.text), c.lowered) << c.text.toStdString();
    QLocale::setDefault(saved);
}

} // namespace
} // namespace tarnwick
