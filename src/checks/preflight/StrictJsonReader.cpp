/*
 * Parses a JSON document and hands out its values by key, each checked against the type the caller
 * asks for. A StrictJsonObject indexes its keys once; get() and find() look a key up there and
 * pass the value to a short-lived StrictJsonConverter, whose convert() overloads test the JSON
 * type and fill the output. Nested objects carry their parent's path, their key, their list place
 * and the rule for non-finite reals, so a failure deep in the document can name its place. A
 * failed conversion ends as a JsonReadError.
 */
#include "checks/preflight/StrictJsonReader.h"

#include "platform/text/Localization.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::Preflight {

namespace {

// The sentence telling which kind a key must hold.
const char* expectation(const QString*) { return "“%1” must be a text."; }
// The pointer only selects the overload by its type and is never read, so callers can pass a typed
// null.
const char* expectation(const qint64*) { return "“%1” must be a whole number."; }
const char* expectation(const double*) { return "“%1” must be a number."; }
const char* expectation(const bool*) { return "“%1” must be true or false."; }
const char* expectation(const QJsonObject*) { return "“%1” must be an object."; }
const char* expectation(const StrictJsonObject*) { return "“%1” must be an object."; }
template <typename T>
const char* expectation(const QList<T>*) { return "“%1” must be a list."; }

// "audio" and 1 give "audio[1]"; the index counts from 0.
QString elementPath(const QString& path, qsizetype index)
{
    return path + u'[' + QString::number(index) + u']';
}

} // namespace

// Converts one JSON value to a kind; false when it is of another kind. The
// place of a list element that fails is told through `failedIndex`.
struct StrictJsonConverter {
    // Both members are references, so a converter must not outlive the object and the key it was
    // made with; get() and find() use it within one expression.
    const StrictJsonObject& parent;
    const QString& key;

    template <typename Value>
    bool convert(const Value& value, QString& out) const
    {
        if (!value.isString())
            return false;
        out = value.toString();
        return true;
    }

    // 7 comes back as 7 both times and passes, and so does a real 0; 2.5 comes back as 0 and then
    // 1 and fails.
    template <typename Value>
    bool convert(const Value& value, qint64& out) const
    {
        // Two different fall-backs tell a whole number that fits from any
        // other value, whose conversion gives the fall-back.
        if (!value.isDouble())
            return false;
        out = value.toInteger(0);
        return out == value.toInteger(1);
    }

    template <typename Value>
    bool convert(const Value& value, double& out) const
    {
        if (value.isDouble()) {
            out = value.toDouble();
            return true;
        }
        // The texts count only under asText and only in these exact spellings; another string is
        // refused like any wrong type.
        if (parent.reals_ != NonFiniteReals::asText || !value.isString())
            return false;
        const QString text = value.toString();
        if (text == "Infinity"_L1)
            out = std::numeric_limits<double>::infinity();
        else if (text == "-Infinity"_L1)
            out = -std::numeric_limits<double>::infinity();
        else if (text == "NaN"_L1)
            out = std::numeric_limits<double>::quiet_NaN();
        else
            return false;
        return true;
    }

    template <typename Value>
    bool convert(const Value& value, bool& out) const
    {
        if (!value.isBool())
            return false;
        out = value.toBool();
        return true;
    }

    template <typename Value>
    bool convert(const Value& value, QJsonObject& out) const
    {
        if (!value.isObject())
            return false;
        out = value.toObject();
        return true;
    }

    // An index of -1 marks an object that is not a list element. A list passes the parent's path
    // in, ready made; without it the path is worked out here.
    template <typename Value>
    bool convert(const Value& value, StrictJsonObject& out, qsizetype index = -1,
                 const std::optional<QString>& parentPath = std::nullopt) const
    {
        if (!value.isObject())
            return false;
        // The rule for non-finite reals is handed down, so the whole tree is read the way its top
        // was.
        out = StrictJsonObject(value.toObject(), parent.reals_);
        out.parentPath_ = parentPath ? *parentPath : parent.path();
        out.key_ = key;
        out.index_ = index;
        return true;
    }

    template <typename Value, typename T>
    bool convert(const Value& value, QList<T>& out) const
    {
        if (!value.isArray())
            return false;
        const QJsonArray array = value.toArray();
        out.clear();
        out.reserve(array.size());
        // Worked out once for the list, not again for each element, and only for objects, the one
        // kind that stores it.
        std::optional<QString> parentPath;
        if constexpr (std::is_same_v<T, StrictJsonObject>)
            parentPath = parent.path();
        for (qsizetype index = 0; index < array.size(); ++index) {
            bool converted = false;
            if constexpr (std::is_same_v<T, StrictJsonObject>) {
                // StrictJsonObject has no default constructor, so the element starts from an empty
                // object that convert() replaces.
                StrictJsonObject element{QJsonObject()};
                converted = convert(array.constBegin()[index], element, index, parentPath);
                out.append(std::move(element));
            } else {
                T element{};
                converted = convert(array.constBegin()[index], element);
                out.append(std::move(element));
            }
            // Thrown here instead of returning false, because the caller would name just the key
            // and the list kind; this names the element and its own kind. A null element fails as
            // well: absence is forgiven for keys, not inside lists.
            if (!converted) {
                throw JsonReadError(localized(QString::fromUtf8(expectation(static_cast<const T*>(nullptr))))
                                        .arg(elementPath(parent.pathOf(key), index)));
            }
        }
        return true;
    }

    template <typename T>
    T converted(QJsonValueConstRef value) const
    {
        T out{};
        if (!convert(value, out))
            throw JsonReadError(
                localized(QString::fromUtf8(expectation(static_cast<const T*>(nullptr)))).arg(parent.pathOf(key)));
        return out;
    }
};

// The general form starts with T out{}, which this type can't do without a default constructor.
// The specialisation has to stand before get() and find(), which use it.
template <>
StrictJsonObject StrictJsonConverter::converted<StrictJsonObject>(QJsonValueConstRef value) const
{
    StrictJsonObject out{QJsonObject()};
    if (!convert(value, out))
        throw JsonReadError(localized(QString::fromUtf8(expectation(&out))).arg(parent.pathOf(key)));
    return out;
}

// Each stored place is a position in the object's iteration order, so object_ must not be altered
// apart from members_. The loop reads object_ because the parameter has been moved from.
StrictJsonObject::StrictJsonObject(QJsonObject object, NonFiniteReals reals)
    : object_(std::move(object)), reals_(reals)
{
    members_.reserve(size_t(object_.size()));
    qsizetype place = 0;
    for (auto member = object_.constBegin(); member != object_.constEnd(); ++member)
        members_.push_back({member.key(), place++});
}

std::optional<QJsonValueConstRef> StrictJsonObject::valueOf(const QString& key) const
{
    // A record has a few dozen keys at most, and a key of another length
    // is passed over without a look at its letters.
    const auto member = std::ranges::find(members_, key, &Member::key);
    if (member == members_.end())
        return std::nullopt;
    // The reference points into object_, so it is good only while this object lives unchanged.
    return *(object_.constBegin() + member->place);
}

StrictJsonObject StrictJsonObject::parse(QByteArrayView json, NonFiniteReals reals)
{
    // The bytes need to stay valid until fromJson() returns.
    QJsonParseError error;
    // Parsed where the bytes lie, without a copy of them.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(json.data(), json.size()), &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonReadError(localized(u"The document is not valid JSON: %1 at byte %2."_s)
                                .arg(error.errorString())
                                .arg(error.offset));
    if (!document.isObject())
        throw JsonReadError(localized(u"The document is not a JSON object."_s));
    return StrictJsonObject(document.object(), reals);
}

// Parent path "video" and key "colour" give "video.colour"; key "audio" at the top with index 1
// gives "audio[1]". The top object has no key and so an empty path.
QString StrictJsonObject::path() const
{
    if (key_.isEmpty())
        return {};
    const QString own = parentPath_.isEmpty() ? key_ : parentPath_ + u'.' + key_;
    return index_ < 0 ? own : elementPath(own, index_);
}

QString StrictJsonObject::pathOf(const QString& key) const
{
    const QString own = path();
    return own.isEmpty() ? key : own + u'.' + key;
}

template <typename T>
T StrictJsonObject::get(const QString& key) const
{
    // An explicit null is treated like a missing key, here and in find(), before the type is
    // looked at.
    const std::optional<QJsonValueConstRef> value = valueOf(key);
    if (!value || value->isNull())
        throw JsonReadError(localized(u"The key “%1” is missing."_s).arg(pathOf(key)));
    return StrictJsonConverter{*this, key}.converted<T>(*value);
}

template <typename T>
std::optional<T> StrictJsonObject::find(const QString& key) const
{
    const std::optional<QJsonValueConstRef> value = valueOf(key);
    if (!value || value->isNull())
        return std::nullopt;
    return StrictJsonConverter{*this, key}.converted<T>(*value);
}

// The template bodies live in this source file, so other files can link only the kinds
// instantiated here. A new kind needs an expectation() and a convert() overload as well as a line
// below; each line covers the plain kind and its list.
#define TARNWICK_STRICT_JSON_KIND(T)                                                   \
    template T StrictJsonObject::get<T>(const QString&) const;                         \
    template std::optional<T> StrictJsonObject::find<T>(const QString&) const;         \
    template QList<T> StrictJsonObject::get<QList<T>>(const QString&) const;           \
    template std::optional<QList<T>> StrictJsonObject::find<QList<T>>(const QString&) const;

TARNWICK_STRICT_JSON_KIND(QString)
TARNWICK_STRICT_JSON_KIND(qint64)
TARNWICK_STRICT_JSON_KIND(double)
TARNWICK_STRICT_JSON_KIND(bool)
TARNWICK_STRICT_JSON_KIND(StrictJsonObject)
template QJsonObject StrictJsonObject::get<QJsonObject>(const QString&) const;
// QJsonObject is listed by hand because it is offered without the list form.
template std::optional<QJsonObject> StrictJsonObject::find<QJsonObject>(const QString&) const;

#undef TARNWICK_STRICT_JSON_KIND

} // namespace tarnwick::Preflight
