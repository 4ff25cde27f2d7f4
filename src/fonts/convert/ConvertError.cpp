/*
 * Builds the converter's failures, pairing each kind with the sentence shown to the user. Three
 * factories fill a localised template, while failed joins the file name to a message its caller
 * supplies, so that text reaches the user untranslated by this code.
 */
#include "fonts/convert/ConvertError.h"

#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"

using namespace Qt::StringLiterals;

namespace tarnwick::FontConvert {

ConvertError::ConvertError(Kind kind, const QString& name, const QString& detail, const QString& sentence)
    : Error(sentence), kind_(kind), name_(name), detail_(detail)
{
}

ConvertError ConvertError::unreadable(const QString& name)
{
    return {Kind::unreadable, name, {}, pseudoMarked(localizedFilled(u"%@ is not a readable font."_s, {name}))};
}

ConvertError ConvertError::collection(const QString& name)
{
    return {Kind::collection, name, {},
            pseudoMarked(localizedFilled(u"%@ is a font collection — not supported yet."_s, {name}))};
}

ConvertError ConvertError::same(const QString& name, const QString& label)
{
    return {Kind::same, name, label, pseudoMarked(localizedFilled(u"%@ is already %@."_s, {name, label}))};
}

ConvertError ConvertError::failed(const QString& name, const QString& message)
{
    // Nothing is looked up here, so pass a message that can already be shown: name "a.ttf" and
    // message "no tables" give "a.ttf: no tables".
    return {Kind::failed, name, message, name + u": "_s + message};
}

} // namespace tarnwick::FontConvert
