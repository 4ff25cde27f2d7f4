/*
 * Prepares the convert tool's target choices for display, splitting a long name into title and
 * subtitle and cutting a list down to four tiles.
 */
#include "media/convert/ConvertChoice.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace tarnwick {

std::pair<QString, std::optional<QString>> splitTitle(const QString& text)
{
    const QString separator = u" \u00B7 "_s;
    QStringList parts = text.split(separator);
    if (parts.size() < 2)
        return {text, std::nullopt};
    const QString title = parts.takeFirst();
    // "A · B · C" gives "A" and "B · C".
    return {title, parts.join(separator)};
}

QList<ConvertChoice> tileChoices(const QList<ConvertChoice>& choices)
{
    constexpr qsizetype kTiles = 4;
    if (choices.size() <= kTiles)
        return choices;
    QList<ConvertChoice> tiles = choices.first(kTiles);
    for (qsizetype at = kTiles; at < choices.size(); ++at) {
        if (choices[at].selected) {
            // With six choices and the last one selected, the tiles are choices 0, 1, 2 and 5.
            tiles[kTiles - 1] = choices[at];
            break;
        }
    }
    return tiles;
}

} // namespace tarnwick
