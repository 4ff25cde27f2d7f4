#include "platform/store/Defaults.h"

#include "platform/store/AppFolders.h"
#include "platform/store/JsonFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMetaObject>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tarnwick {
namespace {

Q_LOGGING_CATEGORY(lcDefaults, "tarnwick.defaults")

// JSON has no binary type: data values are stored as {"$data": "<base64>"}.
// So that no dictionary is ever read back as data, every dictionary key that
// begins with "$" is stored with one "$" more.
const QString kDataTag = QStringLiteral("$data");
const QChar kMarker = u'$';

QString escapedKey(const QString& key) { return key.startsWith(kMarker) ? kMarker + key : key; }

QString unescapedKey(const QString& key)
{
    return key.startsWith(QStringLiteral("$$")) ? key.sliced(1) : key;
}

// Values are kept in one canonical form per type, so that comparisons and
// readers do not depend on whether a caller passed an int or a qint64.
QVariant canonical(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& element : value.toList())
            list.append(canonical(element));
        return list;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.cbegin(); it != source.cend(); ++it)
            map.insert(it.key(), canonical(it.value()));
        return map;
    }
    default:
        qCWarning(lcDefaults) << "a setting of type" << value.typeName()
                              << "cannot be stored; it is stored as text";
        return value.toString();
    }
}

QJsonValue toJson(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return QJsonObject{{kDataTag, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& element : value.toList())
            array.append(toJson(element));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(escapedKey(it.key()), toJson(it.value()));
        return object;
    }
    default:
        return QJsonValue::fromVariant(value);
    }
}

QVariant fromJson(const QJsonValue& json)
{
    switch (json.type()) {
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue& element : json.toArray())
            list.append(fromJson(element));
        return list;
    }
    case QJsonValue::Object: {
        const QJsonObject object = json.toObject();
        if (object.size() == 1 && object.value(kDataTag).isString())
            return QByteArray::fromBase64(object.value(kDataTag).toString().toLatin1());
        QVariantMap map;
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(unescapedKey(it.key()), fromJson(it.value()));
        return map;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    default:
        return canonical(json.toVariant());
    }
}

// An exclusive flock on a file of its own, held for the object's life. The
// settings file itself cannot carry the lock: every save replaces it by a
// rename. Without the lock (a folder that refuses the file) the save goes on
// unguarded, as it always could.
class FileLock {
public:
    explicit FileLock(const QString& path)
        : descriptor_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (descriptor_ < 0) {
            qCWarning(lcDefaults) << "the settings lock" << path << "cannot be opened:" << std::strerror(errno);
            return;
        }
        while (::flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FileLock()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_); // releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int descriptor_;
};

bool isNumber(const QVariant& value)
{
    return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double
        || value.typeId() == QMetaType::Bool;
}

} // namespace

Defaults& Defaults::standard()
{
    static Defaults store(AppFolders::configuration() + QStringLiteral("/defaults.json"));
    return store;
}

Defaults::Defaults(const QString& filePath, QObject* parent)
    : QObject(parent), filePath_(filePath)
{
    load();
}

Defaults::~Defaults() { flush(); }

void Defaults::open(const QString& filePath)
{
    flush();
    std::lock_guard lock(mutex_);
    filePath_ = filePath;
    load();
}

std::optional<QJsonObject> Defaults::readFile() const
{
    const JsonFile file(filePath_, QStringLiteral(".broken-"));
    const JsonFile::Loaded loaded = file.load();
    if (loaded.leftInPlace)
        return std::nullopt;
    // Valid JSON that holds no settings is kept aside like a damaged file.
    if (!loaded.document.isNull() && !loaded.document.isObject()) {
        if (!file.setAside()) {
            qCWarning(lcDefaults) << "the settings file" << filePath_
                                  << "holds no settings and cannot be set aside; it is left in place";
            return std::nullopt;
        }
        return QJsonObject();
    }
    return loaded.document.object();
}

void Defaults::load()
{
    values_.clear();
    changed_.clear();
    const std::optional<QJsonObject> object = readFile();
    writable_ = object.has_value();
    if (!object)
        return;
    for (auto it = object->begin(); it != object->end(); ++it) {
        QVariant value = fromJson(it.value());
        if (value.isValid())
            values_.insert(it.key(), value);
    }
}

bool Defaults::contains(const QString& key) const
{
    std::lock_guard lock(mutex_);
    return values_.contains(key);
}

QVariant Defaults::value(const QString& key) const
{
    std::lock_guard lock(mutex_);
    return values_.value(key);
}

bool Defaults::flag(const QString& key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() == QMetaType::QString) {
        const QString text = stored.toString().trimmed().toLower();
        return text == u"true" || text == u"yes" || text.toLongLong() != 0;
    }
    return isNumber(stored) && stored.toDouble() != 0;
}

qint64 Defaults::integer(const QString& key) const
{
    return storedInteger(key).value_or(0);
}

double Defaults::number(const QString& key) const
{
    return storedNumber(key).value_or(0);
}

std::optional<qint64> Defaults::storedInteger(const QString& key) const
{
    const QVariant stored = value(key);
    if (!stored.isValid())
        return std::nullopt;
    if (stored.typeId() == QMetaType::QString) {
        const QString text = stored.toString().trimmed();
        bool whole = false;
        const qint64 integer = text.toLongLong(&whole);
        if (whole)
            return integer;
        bool isNumber = false;
        const double number = text.toDouble(&isNumber);
        return isNumber ? truncatedInteger(number) : std::optional<qint64>(0);
    }
    if (stored.typeId() == QMetaType::Double)
        return truncatedInteger(stored.toDouble()); // truncates, as integer readers do
    return isNumber(stored) ? stored.toLongLong() : 0;
}

std::optional<double> Defaults::storedNumber(const QString& key) const
{
    const QVariant stored = value(key);
    if (!stored.isValid())
        return std::nullopt;
    double number = 0;
    if (stored.typeId() == QMetaType::QString)
        number = stored.toString().trimmed().toDouble();
    else if (isNumber(stored))
        number = stored.toDouble();
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<bool> Defaults::boolean(const QString& key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::Bool)
        return std::nullopt;
    return stored.toBool();
}

std::optional<QString> Defaults::text(const QString& key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

std::optional<QVariantList> Defaults::list(const QString& key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return stored.toList();
}

std::optional<QVariantMap> Defaults::dictionary(const QString& key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return stored.toMap();
}

std::optional<QByteArray> Defaults::data(const QString& key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return stored.toByteArray();
}

void Defaults::set(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        remove(key);
        return;
    }
    const QVariant stored = canonical(value);
    {
        std::lock_guard lock(mutex_);
        auto existing = values_.constFind(key);
        if (existing != values_.cend() && existing.value() == stored
            && existing.value().typeId() == stored.typeId())
            return;
        values_.insert(key, stored);
        changed_.insert(key);
    }
    scheduleSave();
    Q_EMIT changed(key);
}

void Defaults::remove(const QString& key)
{
    {
        std::lock_guard lock(mutex_);
        if (values_.remove(key) == 0)
            return;
        changed_.insert(key);
    }
    scheduleSave();
    Q_EMIT changed(key);
}

void Defaults::scheduleSave()
{
    {
        std::lock_guard lock(mutex_);
        if (saveScheduled_)
            return;
        saveScheduled_ = true;
    }
    // Runs on this object's thread once the current burst of changes is over.
    QMetaObject::invokeMethod(this, &Defaults::flush, Qt::QueuedConnection);
}

void Defaults::flush()
{
    std::lock_guard lock(mutex_);
    saveScheduled_ = false;
    if (changed_.isEmpty() || !writable_)
        return;
    // Another store on the file (a second program, a helper, a test) may have
    // written it since it was read. Under the lock beside it, the file is
    // read again and only the keys this store changed are written over it,
    // so neither loses what the other saved.
    QDir().mkpath(QFileInfo(filePath_).absolutePath());
    const FileLock fileLock(filePath_ + QStringLiteral(".lock"));
    std::optional<QJsonObject> object = readFile();
    if (!object) {
        // Kept: the file may be readable at the next try.
        qCWarning(lcDefaults) << "settings are not saved while" << filePath_ << "cannot be read";
        return;
    }
    for (const QString& key : std::as_const(changed_)) {
        if (const auto value = values_.constFind(key); value != values_.cend())
            object->insert(key, toJson(*value));
        else
            object->remove(key);
    }
    try {
        JsonFile(filePath_, QStringLiteral(".broken-")).save(QJsonDocument(*object));
        changed_.clear();
    } catch (const JsonFile::WriteError& error) {
        // Kept as changed: the next change or the flush at quit tries again.
        qCWarning(lcDefaults) << "settings could not be saved to" << filePath_ << error.message();
    }
}

std::optional<qint64> truncatedInteger(double number)
{
    const double whole = std::trunc(number);
    // 2^63 is exact as a double; every double below it and at or above -2^63
    // converts exactly. NaN fails both comparisons.
    constexpr double limit = 9223372036854775808.0;
    if (!(whole >= -limit && whole < limit))
        return std::nullopt;
    return static_cast<qint64>(whole);
}

} // namespace tarnwick
