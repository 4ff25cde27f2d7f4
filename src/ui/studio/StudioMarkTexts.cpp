/*
 * Turns a mark's kind, times and motion into display strings. name() and motions() give plain
 * English, while title() passes the kind's name through localized().
 */
#include "ui/studio/StudioMarkTexts.h"

#include "platform/text/Localization.h"
#include "ui/studio/StudioSheetState.h"

namespace tarnwick::StudioMarkTexts {

using namespace Qt::StringLiterals;
using Kind = StudioMark::Kind;
using Motion = StudioMark::Motion;

QString symbol(Kind kind)
{
    // Without a default case a compiler can warn about a kind left out; a value outside the
    // enumeration gives an empty string.
    switch (kind) {
    case Kind::text:
        return u"textformat"_s;
    case Kind::arrow:
        return u"arrow.up.right"_s;
    case Kind::image:
        return u"photo"_s;
    case Kind::blur:
        return u"drop.halffull"_s;
    }
    return {};
}

QString name(Kind kind)
{
    switch (kind) {
    case Kind::text:
        return u"Text"_s;
    case Kind::arrow:
        return u"Arrow"_s;
    case Kind::image:
        return u"Picture"_s;
    case Kind::blur:
        return u"Blur"_s;
    }
    return {};
}

QString title(const StudioMark& mark)
{
    // Only an empty text falls back to the kind's name; one made of spaces is returned as it is.
    if (mark.kind == Kind::text && !mark.text.isEmpty())
        return mark.text;
    return localized(name(mark.kind));
}

QString span(const StudioMark& mark)
{
    return StudioSheetState::clockText(mark.start) + u"–"_s + StudioSheetState::clockText(mark.end);
}

QList<MotionLabel> motions()
{
    return {{Motion::none, u"None"_s}, {Motion::fade, u"Fade"_s}, {Motion::pop, u"Pop"_s}, {Motion::slide, u"Slide up"_s}};
}

} // namespace tarnwick::StudioMarkTexts
