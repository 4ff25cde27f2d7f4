#include "search/query/VisualQuery.h"

namespace tarnwick {

using namespace Qt::StringLiterals;

// The adjective endings, in the order the forms of a stem are listed.
const QStringList& VisualQuery::inflectionEndings()
{
    static const QStringList list{u"ый"_s, u"ая"_s, u"ое"_s, u"ом"_s, u"ой"_s, u"ую"_s, u"ые"_s, u"ых"_s};
    return list;
}

QStringList VisualQuery::inflections(const QString& stem)
{
    QStringList forms;
    forms.reserve(inflectionEndings().size());
    for (const QString& ending : inflectionEndings())
        forms.append(stem + ending);
    return forms;
}

} // namespace tarnwick
