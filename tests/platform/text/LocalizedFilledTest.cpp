/*
 * Checks that localizedFilled looks a text up in the installed translations and puts the given
 * values into its %@ places from left to right. A table of cases runs first with no translator
 * installed by the test, so the wording stays as written. Then a small translator is installed and
 * the same call must fill the German sentence instead.
 */
#include "platform/text/LocalizedFilled.h"
#include "platform/text/Localization.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// German word order: the translation takes the places in its own order of
// words, filled in the order the values come.
class Swapped : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // The null string returned here and below means not found, so Qt goes on to other
        // translators and finally the source text.
        if (qstrcmp(context, kTranslationContext) != 0)
            return {};
        if (QString::fromUtf8(sourceText) == u"“%@” moved to the Trash (%@)."_s)
            return u"„%@“ in den Papierkorb gelegt (%@)."_s;
        return {};
    }
    // With no file loaded the base class would report itself empty, and installTranslator would
    // then return false and send no LanguageChange event.
    bool isEmpty() const override { return false; }
};

TEST(LocalizedFilled, FillsThePlacesOfTheLookedUpTextInOrderAndNeverTheValuesOwn)
{
    const struct {
        const char16_t* text;
        QStringList values;
        const char16_t* filled;
    } cases[] = {
        {u"“%@” moved to the Trash (%@).", {u"Movies"_s, u"3.2 GB"_s}, u"“Movies” moved to the Trash (3.2 GB)."},
        {u"“%@” moved to the Trash (%@).", {u"100%@"_s, u"1 B"_s}, u"“100%@” moved to the Trash (1 B)."},
        {u"%@ and %@", {u"one"_s}, u"one and %@"},
        {u"no places", {u"x"_s}, u"no places"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(QString::fromUtf16(row.text).toStdString());
        const QString text = QString::fromUtf16(row.text);
        // A braced list has its length fixed in the source, so the row's size picks the call; a
        // row needs one or two values.
        const QString filled = row.values.size() == 2 ? localizedFilled(text, {row.values[0], row.values[1]})
                                                      : localizedFilled(text, {row.values[0]});
        EXPECT_EQ(filled, QString::fromUtf16(row.filled));
    }

    Swapped german;
    QCoreApplication::installTranslator(&german);
    EXPECT_EQ(localizedFilled(u"“%@” moved to the Trash (%@)."_s, {u"Filme"_s, u"3,2 GB"_s}),
              u"„Filme“ in den Papierkorb gelegt (3,2 GB)."_s);
    QCoreApplication::removeTranslator(&german);
}

} // namespace
