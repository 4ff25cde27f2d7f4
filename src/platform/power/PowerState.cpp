/*
 * Answers two independent yes-or-no questions, one by a D-Bus property call and one from sysfs
 * files, and pairs them in a Reading. The reader object holds just the bus connection and the
 * sysfs root, and each read asks both sources afresh. Failures on the way, from a lost bus to a
 * file that does not parse, come out as false, so a caller cannot tell "no" from "unknown".
 */
#include "platform/power/PowerState.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>

#include <optional>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

class BusAndSysfs final : public PowerState {
public:
    BusAndSysfs(QDBusConnection bus, QByteArray sysfsRoot)
        : bus_(std::move(bus))
        , sysfsRoot_(std::move(sysfsRoot))
    {
    }

    Reading read() const override { return {powerSaver(bus_), runningHot(sysfsRoot_)}; }

private:
    QDBusConnection bus_;
    QByteArray sysfsRoot_;
};

// A zone's files are a few bytes of decimal text; anything longer or not a
// number is no reading.
std::optional<qint64> number(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    // `ok` separates a file that reads 0 from one that is empty or not a number.
    const qint64 value = file.read(64).trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

QByteArray word(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(64).trimmed() : QByteArray();
}

// Compares the zone's temperature with its trip limits as raw numbers from the same zone: 95000
// against a limit of 95000 is already hot, 94999 is not.
bool zoneIsHot(const QString& zone)
{
    const std::optional<qint64> temperature = number(zone + u"/temp"_s);
    if (!temperature)
        return false;
    const QStringList trips =
        QDir(zone).entryList({u"trip_point_*_type"_s}, QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& trip : trips) {
        const QByteArray type = word(zone + u'/' + trip);
        // An unreadable type comes back as an empty word and is skipped here like any other type.
        if (type != "passive" && type != "critical")
            continue;
        // The type and the limit of one trip point are paired by name: "trip_point_0_type" gives
        // the stem "trip_point_0", whose limit is in "trip_point_0_temp".
        const QString stem = trip.chopped(int(qstrlen("_type")));
        const std::optional<qint64> limit = number(zone + u'/' + stem + u"_temp"_s);
        // A trip point of 0 or below is one the firmware left unset.
        if (limit && *limit > 0 && *temperature >= *limit)
            return true;
    }
    return false;
}

} // namespace

PowerState::~PowerState() = default;

std::shared_ptr<const PowerState> PowerState::system()
{
    static const std::shared_ptr<const PowerState> state =
        reader(QDBusConnection::systemBus(), QByteArrayLiteral("/sys"));
    return state;
}

std::shared_ptr<const PowerState> PowerState::reader(QDBusConnection bus, QByteArray sysfsRoot)
{
    return std::make_shared<BusAndSysfs>(std::move(bus), std::move(sysfsRoot));
}

bool PowerState::powerSaver(const QDBusConnection& bus)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(u"net.hadess.PowerProfiles"_s, u"/net/hadess/PowerProfiles"_s,
                                                      u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get << u"net.hadess.PowerProfiles"_s << u"ActiveProfile"_s;
    // No activation: asking must never start the daemon.
    get.setAutoStartService(false);
    // A time-out or an error from the bus arrives as a message that is not a ReplyMessage, so both
    // end as false below.
    const QDBusMessage answer = bus.call(get, QDBus::Block, kBusTimeoutMs);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return false;
    // Properties.Get wraps the value in a D-Bus variant, which has to be unwrapped before the text
    // can be compared.
    const QVariant value = answer.arguments().first().value<QDBusVariant>().variant();
    return value.toString() == u"power-saver"_s;
}

bool PowerState::runningHot(const QByteArray& sysfsRoot)
{
    const QString thermal = QFile::decodeName(sysfsRoot) + u"/class/thermal"_s;
    const QStringList zones =
        QDir(thermal).entryList({u"thermal_zone*"_s}, QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& zone : zones) {
        if (zoneIsHot(thermal + u'/' + zone))
            return true;
    }
    return false;
}

} // namespace tarnwick
