#include "checks/brand/BrandGuide.h"

#include "platform/text/Localization.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>
#include <tuple>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Guide = BrandGuide;

// One member of a record: its key and where the record keeps it.
template <typename Record, typename T>
struct Field {
    QLatin1StringView key;
    T Record::*member;
};

// The members of each record, in the order they are declared; the one
// table both reading and writing go by.
constexpr auto fieldsOf(const Guide::Color*)
{
    using C = Guide::Color;
    return std::tuple{Field{"hex"_L1, &C::hex},           Field{"name"_L1, &C::name},
                      Field{"cmyk"_L1, &C::cmyk},         Field{"pantone"_L1, &C::pantone},
                      Field{"role"_L1, &C::role},         Field{"usage"_L1, &C::usage},
                      Field{"minShare"_L1, &C::minShare}, Field{"maxShare"_L1, &C::maxShare}};
}

constexpr auto fieldsOf(const Guide::Typeface*)
{
    using F = Guide::Typeface;
    return std::tuple{Field{"family"_L1, &F::family}, Field{"role"_L1, &F::role},
                      Field{"priority"_L1, &F::priority}, Field{"usage"_L1, &F::usage}};
}

constexpr auto fieldsOf(const Guide::TypeRules*)
{
    using T = Guide::TypeRules;
    return std::tuple{Field{"subheadOfHeadline"_L1, &T::subheadOfHeadline},
                      Field{"bodyOfSubhead"_L1, &T::bodyOfSubhead}, Field{"allCaps"_L1, &T::allCaps},
                      Field{"italic"_L1, &T::italic}, Field{"textCase"_L1, &T::textCase}};
}

constexpr auto fieldsOf(const Guide::LayoutRules*)
{
    using L = Guide::LayoutRules;
    return std::tuple{Field{"logoName"_L1, &L::logoName},
                      Field{"logoClearSpace"_L1, &L::logoClearSpace},
                      Field{"logoMinPx"_L1, &L::logoMinPx},
                      Field{"logoMinMM"_L1, &L::logoMinMM},
                      Field{"logoPositions"_L1, &L::logoPositions},
                      Field{"maxLogosPerView"_L1, &L::maxLogosPerView},
                      Field{"edgeGridSquares"_L1, &L::edgeGridSquares},
                      Field{"edgeRatio"_L1, &L::edgeRatio},
                      Field{"gridColumns"_L1, &L::gridColumns},
                      Field{"gridRows"_L1, &L::gridRows},
                      Field{"digitalColumns"_L1, &L::digitalColumns},
                      Field{"cornerRadiusPx"_L1, &L::cornerRadiusPx},
                      Field{"notes"_L1, &L::notes}};
}

constexpr auto fieldsOf(const Guide::Rule*)
{
    using R = Guide::Rule;
    return std::tuple{Field{"topic"_L1, &R::topic}, Field{"kind"_L1, &R::kind}, Field{"text"_L1, &R::text}};
}

constexpr auto fieldsOf(const Guide::Analysis*)
{
    using A = Guide::Analysis;
    return std::tuple{Field{"model"_L1, &A::model}, Field{"date"_L1, &A::date},
                      Field{"documents"_L1, &A::documents}};
}

constexpr auto fieldsOf(const Guide*)
{
    return std::tuple{Field{"id"_L1, &Guide::id},
                      Field{"name"_L1, &Guide::name},
                      Field{"colors"_L1, &Guide::colors},
                      Field{"colorTolerance"_L1, &Guide::colorTolerance},
                      Field{"cmykTolerance"_L1, &Guide::cmykTolerance},
                      Field{"fonts"_L1, &Guide::fonts},
                      Field{"forbiddenFonts"_L1, &Guide::forbiddenFonts},
                      Field{"logoFiles"_L1, &Guide::logoFiles},
                      Field{"minLogoWidthPx"_L1, &Guide::minLogoWidthPx},
                      Field{"clearSpaceRatio"_L1, &Guide::clearSpaceRatio},
                      Field{"legalText"_L1, &Guide::legalText},
                      Field{"forbiddenText"_L1, &Guide::forbiddenText},
                      Field{"notes"_L1, &Guide::notes},
                      Field{"sourceName"_L1, &Guide::sourceName},
                      Field{"updated"_L1, &Guide::updated},
                      Field{"typography"_L1, &Guide::typography},
                      Field{"typeRules"_L1, &Guide::typeRules},
                      Field{"layout"_L1, &Guide::layout},
                      Field{"rules"_L1, &Guide::rules},
                      Field{"analysis"_L1, &Guide::analysis},
                      Field{"markColors"_L1, &Guide::markColors},
                      Field{"cardLogo"_L1, &Guide::cardLogo}};
}

// The nested records, which have a table.
template <typename T>
concept Record = requires(const T* record) { fieldsOf(record); };

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Reading. Each kind converts one JSON value; false when it is of another
// kind. Plain lists are read whole; lists of records keep the records that
// read (a Lossy list); a record is read whole.
bool convert(const QJsonValue& value, QString& out)
{
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

bool convert(const QJsonValue& value, double& out)
{
    if (!value.isDouble())
        return false;
    out = value.toDouble();
    return true;
}

bool convert(const QJsonValue& value, qint64& out)
{
    // Two different fall-backs tell a whole number that fits from any other
    // number, whose conversion gives the fall-back.
    if (!value.isDouble())
        return false;
    out = value.toInteger(0);
    return out == value.toInteger(1);
}

template <Record R>
bool convert(const QJsonValue& value, R& out);

template <typename T>
bool convert(const QJsonValue& value, QList<T>& out)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    out.clear();
    out.reserve(array.size());
    for (const QJsonValue element : array) {
        T converted{};
        const bool read = convert(element, converted);
        if (!read && !Record<T>)
            return false;
        if (read)
            out.append(std::move(converted));
    }
    return true;
}

// One object read key by key, `lenient`ly (the guide: a member that is
// missing, null or of another kind keeps its default alone) or strictly
// (a nested record: such a member spoils the whole record, unless it is an
// optional one that is missing or null).
template <typename R>
bool readFields(const QJsonObject& object, R& record, bool lenient)
{
    bool spoiled = false;
    const auto readField = [&](const auto& field) {
        auto& member = record.*field.member;
        using Member = std::remove_reference_t<decltype(member)>;
        const QJsonValue value = object.value(field.key);
        const bool absent = value.isUndefined() || value.isNull();
        if constexpr (IsOptional<Member>::value) {
            typename Member::value_type read{};
            const bool converted = !absent && convert(value, read);
            member = converted ? std::optional(std::move(read)) : std::nullopt;
            spoiled = spoiled || (!absent && !converted);
        } else {
            Member read{};
            const bool converted = !absent && convert(value, read);
            if (converted)
                member = std::move(read);
            spoiled = spoiled || !converted;
        }
    };
    std::apply([&](const auto&... fields) { (readField(fields), ...); }, fieldsOf(&record));
    return lenient || !spoiled;
}

template <Record R>
bool convert(const QJsonValue& value, R& out)
{
    return value.isObject() && readFields(value.toObject(), out, false);
}

// Writing: an absent optional leaves its key out; a real that is not finite
// fails the whole guide, as JSON has no form for it.
class Writer {
public:
    explicit Writer(const QString& guideName) : guideName_(guideName) {}

    QJsonValue value(const QString& text) const { return text; }
    QJsonValue value(qint64 number) const { return number; }
    QJsonValue value(double number) const
    {
        if (!std::isfinite(number))
            throw BrandGuide::WriteError(
                localized(u"The brand guide “%1” can't be written: one of its numbers is not finite."_s)
                    .arg(guideName_));
        return number;
    }
    template <typename T>
    QJsonValue value(const QList<T>& list) const
    {
        QJsonArray array;
        for (const T& element : list)
            array.append(value(element));
        return array;
    }
    template <Record R>
    QJsonValue value(const R& record) const
    {
        QJsonObject object;
        const auto writeField = [&](const auto& field) {
            const auto& member = record.*field.member;
            if constexpr (IsOptional<std::remove_cvref_t<decltype(member)>>::value) {
                if (member)
                    object.insert(field.key, value(*member));
            } else {
                object.insert(field.key, value(member));
            }
        };
        std::apply([&](const auto&... fields) { (writeField(fields), ...); }, fieldsOf(&record));
        return object;
    }

private:
    const QString& guideName_;
};

} // namespace

std::optional<BrandGuide> BrandGuide::fromJson(QByteArrayView json)
{
    QJsonParseError error;
    // Parsed where the bytes lie, without a copy of them.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(json.data(), json.size()), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    QString id;
    if (!convert(object.value("id"_L1), id))
        return std::nullopt;
    // Made with the new guide's defaults, `updated` the moment of reading,
    // which every member that does not read keeps.
    BrandGuide guide(std::move(id), {});
    readFields(object, guide, true);
    return guide;
}

QByteArray BrandGuide::toJson() const
{
    // QJsonObject keeps its keys in code-point order.
    return QJsonDocument(Writer(name).value(*this).toObject()).toJson(QJsonDocument::Indented);
}

} // namespace tarnwick
