/*
 * Reads two split settings afresh from the store on each call, with a fallback for whatever is
 * absent or unusable.
 */
#include "media/shots/SplitSettings.h"

#include "platform/store/Defaults.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::ShotDetect {

double splitSensitivity(const Defaults& store)
{
    const QVariant value = store.value(u"splitSensitivity"_s);
    // A number stored as text, such as "0.7", is not converted and gives 0.5, as NaN does.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        if (const double number = value.toDouble(); std::isfinite(number))
            return number;
        break;
    default:
        break;
    }
    return 0.5;
}

bool splitsExactly(const Defaults& store) { return store.text(u"splitMode"_s) == u"exact"_s; }

} // namespace tarnwick::ShotDetect
