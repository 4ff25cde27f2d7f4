/*
 * Holds the table that ties words in a command to the place they name. Entries are mostly stems,
 * cut before the ending, so "загрузк" meets both "загрузки" and "загрузку". Plain substring tests
 * don't fold accents, which is why "stažen" and "stazen" both stand here.
 */
#include "agent/services/VoiceCommandPlace.h"

namespace tarnwick::VoiceCommand {

const QHash<Place, QStringList>& placeWords()
{
    // QHash has no fixed order, so walking this table doesn't rank the places: for a command
    // holding both "desktop" and "download", the caller has to decide which wins.
    static const QHash<Place, QStringList> words{
        {Place::otherPane, {QStringLiteral("сосед"), QStringLiteral("друг"), QStringLiteral("втор"),
                            QStringLiteral("other"), QStringLiteral("second"), QStringLiteral("opposite"),
                            QStringLiteral("vedlejší"), QStringLiteral("vedlejsi"),
                            QStringLiteral("druhý panel"), QStringLiteral("jiný panel")}},
        {Place::desktop, {QStringLiteral("рабоч"), QStringLiteral("desktop"), QStringLiteral("ploch"),
                          QStringLiteral("ploš")}},
        {Place::downloads, {QStringLiteral("загрузк"), QStringLiteral("скачан"), QStringLiteral("download"),
                            QStringLiteral("stažen"), QStringLiteral("stazen")}},
        {Place::documents, {QStringLiteral("документ"), QStringLiteral("document"),
                            QStringLiteral("dokumenty")}},
        {Place::home, {QStringLiteral("домашн"), QStringLiteral("home"), QStringLiteral("domovsk")}},
        {Place::lastDestination, {QStringLiteral("туда же"), QStringLiteral("там же"), QStringLiteral("в ту же"),
                                  QStringLiteral("same folder"), QStringLiteral("same place"),
                                  QStringLiteral("there too"), QStringLiteral("tam taky"),
                                  QStringLiteral("do stejné")}},
    };
    return words;
}

} // namespace tarnwick::VoiceCommand
