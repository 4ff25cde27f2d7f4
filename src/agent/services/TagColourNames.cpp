#include "agent/services/TagColourNames.h"

#include <QStringList>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

struct TagColour {
    QString name;
    QStringList stems; // precomposed; both spellings of ё where Russian writes either
};

// The first colour, in this order, with a stem the word begins with names
// it: "серебристый" reads as gray, like the swatch it is closest to.
const std::array<TagColour, 7>& tagColours()
{
    static const std::array<TagColour, 7> colours{{
        {u"Red"_s, {u"red"_s, u"красн"_s, u"červen"_s}},
        {u"Orange"_s, {u"orange"_s, u"оранж"_s, u"oranž"_s}},
        {u"Yellow"_s, {u"yellow"_s, u"желт"_s, u"жёлт"_s, u"žlut"_s}},
        {u"Green"_s, {u"green"_s, u"зелен"_s, u"зелён"_s, u"zelen"_s}},
        {u"Blue"_s, {u"blue"_s, u"син"_s, u"голуб"_s, u"modr"_s}},
        {u"Purple"_s, {u"purple"_s, u"violet"_s, u"фиолет"_s, u"пурпур"_s, u"fialov"_s}},
        {u"Gray"_s, {u"gray"_s, u"grey"_s, u"сер"_s, u"šed"_s}},
    }};
    return colours;
}

} // namespace

QString finderTagName(const QString& word)
{
    const QString trimmed = word.trimmed();
    // A decomposed "č" or "ё" typed or dictated must meet the precomposed stems.
    const QString lowered = trimmed.toLower().normalized(QString::NormalizationForm_C);
    for (const TagColour& colour : tagColours()) {
        for (const QString& stem : colour.stems) {
            if (lowered.startsWith(stem))
                return colour.name;
        }
    }
    return trimmed;
}

} // namespace tarnwick::Agent
