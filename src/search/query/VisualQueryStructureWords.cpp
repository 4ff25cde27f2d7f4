/*
 * Supplies one fixed list of Russian and English words for positions, years and picture shapes,
 * built on the first call and shared by reference with every caller.
 */
#include "search/query/VisualQuery.h"

namespace tarnwick {

using namespace Qt::StringLiterals;

// The words the year, position and aspect rules consume; never terms.
const QStringList& VisualQuery::structureWords()
{
    // Inflected forms stand as entries of their own, such as "правый" and "правом", all in lower
    // case; the list itself derives no further forms.
    static const QStringList list{
        u"справа"_s, u"слева"_s, u"сверху"_s, u"снизу"_s, u"наверху"_s, u"внизу"_s,
        u"углу"_s, u"угол"_s, u"центру"_s, u"центре"_s, u"right"_s, u"left"_s,
        u"top"_s, u"bottom"_s, u"upper"_s, u"lower"_s, u"center"_s, u"centre"_s,
        u"middle"_s, u"corner"_s, u"side"_s, u"правом"_s, u"левом"_s, u"верхнем"_s,
        u"нижнем"_s, u"правый"_s, u"левый"_s, u"верхний"_s, u"нижний"_s, u"прошлогодний"_s,
        u"прошлогодняя"_s, u"прошлогодние"_s, u"прошлого"_s, u"года"_s, u"году"_s, u"этого"_s,
        u"этом"_s, u"last"_s, u"this"_s, u"year"_s, u"прошлом"_s, u"позапрошлого"_s,
        u"квадратный"_s, u"квадратная"_s, u"квадратные"_s, u"square"_s, u"вертикальный"_s, u"вертикальная"_s,
        u"вертикальные"_s, u"portrait"_s, u"горизонтальный"_s, u"горизонтальная"_s, u"горизонтальные"_s, u"landscape"_s,
        u"сторис"_s, u"stories"_s, u"reels"_s, u"широкий"_s, u"широкая"_s, u"wide"_s,
        u"vertical"_s, u"horizontal"_s, u"посередине"_s, u"правее"_s, u"левее"_s,
    };
    // The reference stays valid after the call because the list is static.
    return list;
}

} // namespace tarnwick
