#include "checks/brand/BrandGuide.h"

#include "platform/text/Localization.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <simdjson.h>

#include <array>
#include <cmath>
#include <optional>
#include <string_view>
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

// Reading goes over simdjson's document, which the listing of every guide
// reads far faster than Qt's parser builds its own (and Qt's would then be
// read again key by key). Each kind converts one JSON value; false when it
// is of another kind. Plain lists are read whole; lists of records keep the
// records that read (a Lossy list); a record is read whole.
using Element = simdjson::dom::element;
using ElementType = simdjson::dom::element_type;

bool convert(Element value, QString& out)
{
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS)
        return false;
    out = QString::fromUtf8(text.data(), qsizetype(text.size()));
    return true;
}

bool convert(Element value, double& out)
{
    switch (value.type()) {
    case ElementType::INT64: out = double(int64_t(value)); return true;
    case ElementType::UINT64: out = double(uint64_t(value)); return true;
    case ElementType::DOUBLE: out = double(value); return true;
    default: return false;
    }
}

bool convert(Element value, qint64& out)
{
    // A whole number that fits: written as one, or as a real without a
    // fraction (120.0) inside the 64-bit range.
    switch (value.type()) {
    case ElementType::INT64: out = int64_t(value); return true;
    case ElementType::DOUBLE: {
        const double real = double(value);
        if (!(real >= -0x1p63 && real < 0x1p63) || std::trunc(real) != real)
            return false;
        out = qint64(real);
        return true;
    }
    default: return false;  // an unsigned beyond 64 signed bits too
    }
}

template <Record R>
bool convert(Element value, R& out);

template <typename T>
bool convert(Element value, QList<T>& out)
{
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS)
        return false;
    out.clear();
    out.reserve(qsizetype(array.size()));
    for (const Element element : array) {
        T converted{};
        const bool read = convert(element, converted);
        if (!read && !Record<T>)
            return false;
        if (read)
            out.append(std::move(converted));
    }
    return true;
}

// The value of each field of a record's table in the object, by the
// table's order; a key written twice keeps its last value, as in Qt's
// reading of such a document.
template <typename R>
auto fieldValues(simdjson::dom::object object, const R&)
{
    static constexpr auto keys = std::apply([](const auto&... field) { return std::array{field.key...}; },
                                            fieldsOf(static_cast<const R*>(nullptr)));
    std::array<std::optional<Element>, keys.size()> values;
    for (const simdjson::dom::key_value_pair member : object) {
        for (std::size_t index = 0; index < keys.size(); ++index) {
            if (member.key == std::string_view(keys[index].data(), std::size_t(keys[index].size()))) {
                values[index] = member.value;
                break;
            }
        }
    }
    return values;
}

// One object read field by field, `lenient`ly (the guide: a member that is
// missing, null or of another kind keeps its default alone) or strictly
// (a nested record: such a member spoils the whole record, unless it is an
// optional one that is missing or null).
template <typename R>
bool readFields(simdjson::dom::object object, R& record, bool lenient)
{
    const auto values = fieldValues(object, record);
    bool spoiled = false;
    std::size_t index = 0;
    const auto readField = [&](const auto& field) {
        auto& member = record.*field.member;
        using Member = std::remove_reference_t<decltype(member)>;
        const std::optional<Element>& value = values[index++];
        const bool absent = !value || value->is_null();
        if constexpr (IsOptional<Member>::value) {
            typename Member::value_type read{};
            const bool converted = !absent && convert(*value, read);
            member = converted ? std::optional(std::move(read)) : std::nullopt;
            spoiled = spoiled || (!absent && !converted);
        } else {
            Member read{};
            const bool converted = !absent && convert(*value, read);
            if (converted)
                member = std::move(read);
            spoiled = spoiled || !converted;
        }
    };
    std::apply([&](const auto&... fields) { (readField(fields), ...); }, fieldsOf(&record));
    return lenient || !spoiled;
}

template <Record R>
bool convert(Element value, R& out)
{
    simdjson::dom::object object;
    return value.get_object().get(object) == simdjson::SUCCESS && readFields(object, out, false);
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
    // A leading byte-order mark is no part of the document, as for Qt.
    if (json.startsWith("\xEF\xBB\xBF"))
        json = json.sliced(3);
    // The parser reads a padded copy of the bytes, so any view will do.
    simdjson::dom::parser parser;
    simdjson::dom::object object;
    if (parser.parse(json.data(), std::size_t(json.size()), true).get(object) != simdjson::SUCCESS)
        return std::nullopt;
    // Only a document with a text id is a guide; its last, should it be
    // written twice.
    std::optional<Element> idValue;
    for (const simdjson::dom::key_value_pair member : object) {
        if (member.key == "id")
            idValue = member.value;
    }
    QString id;
    if (!idValue || !convert(*idValue, id))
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
