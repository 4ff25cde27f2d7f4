#include "search/query/VisualQuery.h"

namespace tarnwick {

using namespace Qt::StringLiterals;

// Stems of words that ask for text on the picture: a logo, a headline, a price.
const QStringList& VisualQuery::textWords()
{
    static const QStringList list{
        u"логотип"_s, u"logo"_s, u"текст"_s, u"text"_s, u"надпис"_s, u"заголов"_s,
        u"headline"_s, u"слоган"_s, u"slogan"_s, u"цена"_s, u"цену"_s, u"цены"_s,
        u"ценой"_s, u"ценник"_s, u"price"_s,
    };
    return list;
}

} // namespace tarnwick
