/*
 * Answers questions about an already parsed FBX tree: the up axis, the object links, an object's
 * transform and its triangles. Callers pass a list of nodes, node finds a named one in it, and
 * nothing is kept between calls. properties feeds upAxis and localTransform, while doubles and
 * ints feed mesh, which runs walkPolygons over the indices. Absent or ill-shaped data gives an
 * empty list, a default or no value; the error raised here is for a mesh with too many triangles.
 */
#include "media/formats/FBXScene.h"

#include "media/formats/FBXError.h"
#include "platform/text/Localization.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::FBXScene {

namespace {

std::optional<std::int64_t> integerOf(double value)
{
    // 2⁶³ is exact in a double; everything below it in magnitude fits.
    constexpr double kLimit = 9223372036854775808.0;
    // Converting a double outside the 64-bit range is undefined, so such values are turned away
    // first. −2⁶³ itself fits and 2⁶³ does not, hence >= on one side and < on the other. Fractions
    // are cut toward zero: −2.9 gives −2.
    if (!std::isfinite(value) || value >= kLimit || value < -kLimit)
        return std::nullopt;
    return std::int64_t(value);
}

// Numeric ids and names both become text so that links can be compared as one type; the integer 42
// turns into "42".
std::optional<QString> idText(const FBXValue& value)
{
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return QString::number(*integer);
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    return std::nullopt;
}

// Walks a polygon index list, handing each closed polygon whose vertices
// all lie below `vertexCount` to `polygon`.
template <typename Polygon>
void walkPolygons(const std::vector<std::int64_t>& indices, std::uint64_t vertexCount, Polygon polygon)
{
    std::vector<std::uint32_t> current;
    for (const std::int64_t index : indices) {
        // A negative index closes its polygon and holds the vertex as its complement: 0, 1, 2, −4
        // is a quad ending at vertex 3, since ~−4 is 3.
        const std::int64_t vertex = index < 0 ? ~index : index;
        if (std::uint64_t(vertex) >= vertexCount) {
            current.clear();
            continue;
        }
        current.push_back(std::uint32_t(vertex));
        if (index < 0) {
            if (current.size() >= 3)
                polygon(current);
            current.clear();
        }
    }
}

} // namespace

// The first match wins, and the pointer refers into the caller's list, so it is valid only while
// that list is left unchanged.
const FBXNode* node(const QString& name, const std::vector<FBXNode>& nodes)
{
    const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const FBXNode& each) { return each.name == name; });
    return found == nodes.end() ? nullptr : &*found;
}

std::vector<Property> properties(const std::vector<FBXNode>& children)
{
    const FBXNode* table = node(QStringLiteral("Properties70"), children);
    if (!table)
        table = node(QStringLiteral("Properties60"), children);
    if (!table)
        return {};
    std::vector<Property> entries;
    for (const FBXNode& child : table->children) {
        if (child.name != QLatin1String("P") && child.name != QLatin1String("Property"))
            continue;
        if (child.props.empty() || !std::holds_alternative<QString>(child.props.front()))
            continue;
        // Texts after the name are dropped, so positions in numbers are not positions in the row:
        // "UpAxis", "int", 1 gives the numbers {1}.
        Property entry{std::get<QString>(child.props.front()), {}};
        for (auto value = child.props.begin() + 1; value != child.props.end(); ++value) {
            if (const auto* integer = std::get_if<std::int64_t>(&*value))
                entry.numbers.push_back(double(*integer));
            else if (const auto* number = std::get_if<double>(&*value))
                entry.numbers.push_back(*number);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::int64_t upAxis(const std::vector<FBXNode>& topLevel)
{
    const FBXNode* settings = node(QStringLiteral("GlobalSettings"), topLevel);
    if (!settings)
        return 1;
    const std::vector<Property> table = properties(settings->children);
    const auto entry = std::find_if(table.begin(), table.end(), [](const Property& each) {
        return each.name == QLatin1String("UpAxis");
    });
    if (entry == table.end() || entry->numbers.empty())
        return 1;
    return integerOf(entry->numbers.front()).value_or(1);
}

std::vector<Link> connections(const std::vector<FBXNode>& topLevel)
{
    const FBXNode* list = node(QStringLiteral("Connections"), topLevel);
    if (!list)
        return {};
    std::vector<Link> links;
    for (const FBXNode& child : list->children) {
        if (child.name != QLatin1String("C") && child.name != QLatin1String("Connect"))
            continue;
        if (child.props.size() < 3)
            continue;
        // Rows of another kind than "OO" are passed over; the links kept stay in file order.
        const auto* kind = std::get_if<QString>(&child.props[0]);
        if (!kind || *kind != QLatin1String("OO"))
            continue;
        const std::optional<QString> from = idText(child.props[1]);
        const std::optional<QString> to = idText(child.props[2]);
        if (from && to)
            links.push_back({*from, *to});
    }
    return links;
}

LocalTransform localTransform(const std::vector<FBXNode>& children)
{
    LocalTransform transform;
    for (const Property& entry : properties(children)) {
        if (entry.numbers.size() < 3)
            continue;
        // The last three numbers are the vector, so numbers ahead of them are ignored: {1, 5, 6,
        // 7} gives 5, 6, 7. A name that occurs twice keeps its later value.
        const Vector last{entry.numbers[entry.numbers.size() - 3], entry.numbers[entry.numbers.size() - 2],
                          entry.numbers.back()};
        if (entry.name == QLatin1String("Lcl Translation"))
            transform.translation = last;
        else if (entry.name == QLatin1String("Lcl Rotation"))
            transform.rotation = last;
        else if (entry.name == QLatin1String("PreRotation"))
            transform.preRotation = last;
        else if (entry.name == QLatin1String("Lcl Scaling"))
            transform.scaling = last;
    }
    return transform;
}

QQuaternion rotation(const Vector& degrees)
{
    // The single-precision value one unit below the nearest one to π, as the
    // files' own writers turn degrees into radians.
    constexpr float kPi = 3.1415925f;
    // Quaternions take half the angle: 90 degrees becomes about 0.785 radians.
    const auto half = [](double angle) { return float(angle) * kPi / 180.0f * 0.5f; };
    const float x = half(degrees[0]), y = half(degrees[1]), z = half(degrees[2]);
    const QQuaternion aboutZ(std::cos(z), 0, 0, std::sin(z));
    const QQuaternion aboutY(std::cos(y), 0, std::sin(y), 0);
    const QQuaternion aboutX(std::cos(x), std::sin(x), 0, 0);
    // Applied to a vector, the product turns it about X first, then Y, then Z; another order of
    // factors gives another orientation.
    return aboutZ * aboutY * aboutX;
}

// A lone array property is taken whole. Otherwise the scalars are gathered one by one and other
// kinds of value are skipped, so both layouts come out as the same flat list.
std::vector<double> doubles(const std::vector<FBXValue>& props)
{
    if (props.size() == 1) {
        if (const auto* integers = std::get_if<std::vector<std::int64_t>>(&props.front()))
            return std::vector<double>(integers->begin(), integers->end());
        if (const auto* numbers = std::get_if<std::vector<double>>(&props.front()))
            return *numbers;
    }
    std::vector<double> numbers;
    for (const FBXValue& value : props) {
        if (const auto* integer = std::get_if<std::int64_t>(&value))
            numbers.push_back(double(*integer));
        else if (const auto* number = std::get_if<double>(&value))
            numbers.push_back(*number);
    }
    return numbers;
}

std::vector<std::int64_t> ints(const std::vector<FBXValue>& props)
{
    // A number with no 64-bit integer form becomes kNoIndex instead of being dropped, so the
    // entries after it keep their positions.
    const auto truncated = [](double value) { return integerOf(value).value_or(kNoIndex); };
    if (props.size() == 1) {
        if (const auto* numbers = std::get_if<std::vector<double>>(&props.front())) {
            std::vector<std::int64_t> integers(numbers->size());
            std::transform(numbers->begin(), numbers->end(), integers.begin(), truncated);
            return integers;
        }
        if (const auto* integers = std::get_if<std::vector<std::int64_t>>(&props.front()))
            return *integers;
    }
    std::vector<std::int64_t> integers;
    for (const FBXValue& value : props) {
        if (const auto* integer = std::get_if<std::int64_t>(&value))
            integers.push_back(*integer);
        else if (const auto* number = std::get_if<double>(&value))
            integers.push_back(truncated(*number));
    }
    return integers;
}

std::optional<Mesh> mesh(const std::vector<FBXNode>& children, std::uint64_t mostTriangles)
{
    const FBXNode* vertices = node(QStringLiteral("Vertices"), children);
    if (!vertices)
        return std::nullopt;
    const std::vector<double> coordinates = doubles(vertices->props);
    if (coordinates.size() < 9)
        return std::nullopt;
    const FBXNode* polygons = node(QStringLiteral("PolygonVertexIndex"), children);
    if (!polygons)
        return std::nullopt;
    const std::vector<std::int64_t> indices = ints(polygons->props);
    if (indices.empty())
        return std::nullopt;
    // Leftover numbers that do not fill a vertex are ignored: 11 coordinates make 3 vertices. The
    // loop that fills positions stops at the same count, so an index that walkPolygons lets
    // through has a position.
    const std::uint64_t vertexCount = coordinates.size() / 3;

    // A polygon of k indices makes k − 2 triangles, so only a list longer
    // than the limit can pass it; such a list is counted before anything is
    // built for it.
    if (indices.size() > mostTriangles) {
        // Counting uses the same walker as the building pass, so both see the same polygons.
        // Subtracting 2 cannot wrap, because the walker hands over three or more corners.
        std::uint64_t triangles = 0;
        walkPolygons(indices, vertexCount, [&](const std::vector<std::uint32_t>& polygon) {
            triangles += polygon.size() - 2;
        });
        if (triangles > mostTriangles)
            throw FBXError::tooLarge(
                localizedNumbers(QStringLiteral("more than %lld triangles"), {qint64(mostTriangles)}));
    }

    Mesh result;
    result.positions.reserve(vertexCount);
    for (size_t at = 0; at + 2 < coordinates.size(); at += 3)
        result.positions.emplace_back(float(coordinates[at]), float(coordinates[at + 1]), float(coordinates[at + 2]));
    // A first guess, not a bound: a quad's 4 indices make 6 entries where 8 are reserved, while a
    // polygon of more than six corners needs more than its share and may make the vector grow.
    result.triangles.reserve(std::min<std::uint64_t>(2 * indices.size(), 3 * mostTriangles));
    walkPolygons(indices, vertexCount, [&](const std::vector<std::uint32_t>& polygon) {
        // Each polygon becomes a fan around its first corner: 4, 5, 6, 7 gives 4, 5, 6 and 4, 6,
        // 7.
        for (size_t corner = 1; corner + 1 < polygon.size(); ++corner)
            result.triangles.insert(result.triangles.end(), {polygon[0], polygon[corner], polygon[corner + 1]});
    });
    if (result.triangles.empty())
        return std::nullopt;
    return result;
}

} // namespace tarnwick::FBXScene
