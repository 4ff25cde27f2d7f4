/*
 * Reduces Pantone and font names to keys and family names in which different spellings of one name
 * can meet. The three key methods lowercase the text and finish with lettersAndNumbers, while
 * baseFamily and familyName keep the case of what they return. A subset tag is dropped before a
 * font name is cut, except in familyName, which strips style words instead.
 */
#include "checks/brand/BaseFamily.h"
#include "checks/brand/BrandGuide.h"
#include "checks/brand/GuideText.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

using BrandAnalyzer::lettersAndNumbers;

namespace {

// A PDF's subset tag is six characters and "+": ABCDEF+Arial-Bold.
QString withoutSubsetTag(const QString& name)
{
    return name.indexOf(u'+') == 6 ? name.sliced(7) : name;
}

} // namespace

QString BrandGuide::pantoneKey(const QString& name)
{
    QString text = name;
    // Escaped spaces go first, while they can still be told from the number: "PANTONE%20185%20C"
    // becomes "PANTONE 185 C", so no stray 20 joins the 185.
    text.replace(u"%20"_s, u" "_s).replace(u"#20"_s, u" "_s);
    text = text.toLower();
    text.remove(u"pantone"_s);
    text.remove(u'®');
    return lettersAndNumbers(text);
}

QString BrandGuide::fontKey(const QString& name)
{
    return lettersAndNumbers(withoutSubsetTag(name).toLower());
}

QString BrandGuide::familyKey(const QString& name)
{
    QString family = withoutSubsetTag(name);
    family.truncate(family.indexOf(u'-') < 0 ? family.size() : family.indexOf(u'-'));
    family.truncate(family.indexOf(u',') < 0 ? family.size() : family.indexOf(u','));
    // Tested after both cuts and before lowercasing, as the suffix is matched in capitals:
    // "ArialMT,Bold" is cut to "ArialMT", then to "Arial".
    if (family.endsWith(u"MT"_s))
        family.chop(2);
    return lettersAndNumbers(family.toLower());
}

QString BrandImport::baseFamily(const QString& fontName)
{
    const QString family = withoutSubsetTag(fontName);
    const qsizetype dash = family.indexOf(u'-');
    return dash < 0 ? family : family.first(dash);
}

// Compound styles must stay ahead of their endings, as familyName takes the first that fits: with
// "bold" before "semibold", "FooSemiBold" would become "FooSemi".
const QList<QString>& BrandGuide::styleWords()
{
    static const QList<QString> words{
        u"ultralight"_s, u"extralight"_s, u"semibold"_s, u"demibold"_s, u"extrabold"_s, u"ultrabold"_s,
        u"hairline"_s,   u"regular"_s,    u"medium"_s,   u"heavy"_s,    u"black"_s,     u"light"_s,
        u"book"_s,       u"bold"_s,       u"thin"_s,     u"italic"_s,   u"oblique"_s,   u"roman"_s,
        u"condensed"_s,  u"std"_s,        u"pro"_s,
    };
    return words;
}

QString BrandGuide::familyName(const QString& fontName)
{
    QList<QString> words = fontName.split(u' ', Qt::SkipEmptyParts);
    if (words.size() == 1) {
        const QString& word = words.front();
        for (const QString& style : styleWords()) {
            // HelveticaNeueBold loses "Bold"; Helveticabold keeps it, as
            // the style must begin with a capital to stand apart.
            const qsizetype start = word.size() - style.size();
            // A start of 0 would leave an empty family, so a name that is only a style stays
            // whole. One style at most is cut here: "FooBoldItalic" gives "FooBold".
            if (start > 0 && word[start].isUpper() && word.sliced(start).toLower() == style)
                return word.first(start);
        }
        return word;
    }
    // Several styles may go, but the first word stays: "Foo Bold Italic" gives "Foo", "Bold
    // Italic" gives "Bold".
    while (words.size() > 1 && styleWords().contains(words.back().toLower()))
        words.removeLast();
    return words.join(u' ');
}

} // namespace tarnwick
