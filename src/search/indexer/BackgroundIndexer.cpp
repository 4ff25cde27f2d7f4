#include "search/indexer/BackgroundIndexer.h"

#include "platform/store/Defaults.h"

#include <cmath>

namespace tarnwick {
namespace {

// The stored time of day when it is a whole number. The store reads JSON,
// which does not keep 30 apart from 30.0, so a whole double counts too.
std::optional<qint64> storedMinutes(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::LongLong)
        return stored.toLongLong();
    if (stored.typeId() == QMetaType::Double) {
        const double value = stored.toDouble();
        if (value == std::trunc(value))
            return truncatedInteger(value);
    }
    return std::nullopt;
}

} // namespace

BackgroundIndexer::BackgroundIndexer(const Defaults& settings, QObject* parent)
    : QObject(parent)
    , scheduleEnabled_(settings.flag(QStringLiteral("visualScheduleEnabled")))
    , scheduleMinutes_(storedMinutes(settings.value(QStringLiteral("visualScheduleMinutes"))).value_or(kDefaultScheduleMinutes))
{
}

BackgroundIndexer& BackgroundIndexer::shared()
{
    // Made on the main thread at its first use and kept until the process
    // ends; a function-local static is made once even against racing callers.
    static BackgroundIndexer* const indexer = new BackgroundIndexer(Defaults::standard());
    return *indexer;
}

} // namespace tarnwick
