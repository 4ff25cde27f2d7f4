#include "search/query/VisualQuery.h"

namespace tarnwick {

using namespace Qt::StringLiterals;

// Words that say nothing of the picture (requests, prepositions, "picture",
// "file"), dropped wherever they occur; their longer ones also drop their
// inflected forms ("фотографии", "files").
const QStringList& VisualQuery::stopWordList()
{
    static const QStringList list{
        u"найди"_s, u"найти"_s, u"покажи"_s, u"show"_s, u"find"_s, u"search"_s,
        u"с"_s, u"со"_s, u"и"_s, u"на"_s, u"в"_s, u"во"_s,
        u"у"_s, u"к"_s, u"по"_s, u"из"_s, u"the"_s, u"a"_s,
        u"an"_s, u"with"_s, u"of"_s, u"and"_s, u"in"_s, u"on"_s,
        u"at"_s, u"for"_s, u"to"_s, u"картинк"_s, u"картин"_s, u"картинка"_s,
        u"картинку"_s, u"фото"_s, u"фотограф"_s, u"изображен"_s, u"image"_s, u"images"_s,
        u"photo"_s, u"photos"_s, u"picture"_s, u"pictures"_s, u"креатив"_s, u"creative"_s,
        u"макет"_s, u"layout"_s, u"файл"_s, u"file"_s, u"где"_s, u"который"_s,
        u"которая"_s, u"которые"_s, u"что"_s, u"чтобы"_s, u"тот"_s, u"та"_s,
        u"то"_s, u"мне"_s, u"нужн"_s, u"хочу"_s, u"please"_s,
    };
    return list;
}

const QSet<QString>& VisualQuery::stopWords()
{
    // Built once on first use; a function-local static is safe to reach from
    // several threads at once.
    static const QSet<QString> set(stopWordList().begin(), stopWordList().end());
    return set;
}

} // namespace tarnwick
