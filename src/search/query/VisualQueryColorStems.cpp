#include "search/query/VisualQuery.h"

namespace tarnwick {

using namespace Qt::StringLiterals;

// Stems of colour words and the colour measure's names they mean, in the
// order the longest-stem rule breaks no tie with (no stem occurs twice).
// "Dark" reads as black, which is what a dark dominant colour is named.
const QList<std::pair<QString, QString>>& VisualQuery::colorStems()
{
    static const QList<std::pair<QString, QString>> rows{
        {u"красн"_s, u"red"_s},
        {u"red"_s, u"red"_s},
        {u"оранж"_s, u"orange"_s},
        {u"orange"_s, u"orange"_s},
        {u"жёлт"_s, u"yellow"_s},
        {u"желт"_s, u"yellow"_s},
        {u"yellow"_s, u"yellow"_s},
        {u"зелён"_s, u"green"_s},
        {u"зелен"_s, u"green"_s},
        {u"green"_s, u"green"_s},
        {u"бирюз"_s, u"teal"_s},
        {u"teal"_s, u"teal"_s},
        {u"cyan"_s, u"teal"_s},
        {u"син"_s, u"blue"_s},
        {u"голуб"_s, u"blue"_s},
        {u"blue"_s, u"blue"_s},
        {u"фиолет"_s, u"purple"_s},
        {u"purple"_s, u"purple"_s},
        {u"violet"_s, u"purple"_s},
        {u"роз"_s, u"pink"_s},
        {u"pink"_s, u"pink"_s},
        {u"пурпур"_s, u"magenta"_s},
        {u"magenta"_s, u"magenta"_s},
        {u"коричн"_s, u"brown"_s},
        {u"brown"_s, u"brown"_s},
        {u"чёрн"_s, u"black"_s},
        {u"черн"_s, u"black"_s},
        {u"black"_s, u"black"_s},
        {u"бел"_s, u"white"_s},
        {u"white"_s, u"white"_s},
        {u"сер"_s, u"gray"_s},
        {u"gray"_s, u"gray"_s},
        {u"grey"_s, u"gray"_s},
        {u"серебр"_s, u"silver"_s},
        {u"silver"_s, u"silver"_s},
        {u"тёмн"_s, u"black"_s},
        {u"темн"_s, u"black"_s},
        {u"dark"_s, u"black"_s},
    };
    return rows;
}

// What may follow a Cyrillic colour stem: an optional derivational suffix
// ("-ист", "-оват"), then an optional case ending; nothing at all fits too.
const QString& VisualQuery::adjectiveEndings()
{
    static const QString pattern =
        u"^(ов|ев|ян|н|ист|еньк|оньк|оват|еват)?(ый|ий|ой|ая|яя|ое|ее|ого|его|ому|ему|ым|им|ом|ем|ых|их|ую|юю|ые|ие|ыми|ими|о)?$"_s;
    return pattern;
}

// What may follow a Latin colour stem: "reds", "reddish", "greyish".
const QStringList& VisualQuery::colorSuffixes()
{
    static const QStringList list{u""_s, u"s"_s, u"ish"_s, u"dish"_s};
    return list;
}

} // namespace tarnwick
