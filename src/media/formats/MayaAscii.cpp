#include "media/formats/MayaAscii.h"

#include <QSet>

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include <locale.h>

namespace tarnwick {

namespace {

using Token = MayaAscii::Token;

bool equals(const Token& token, const char* text)
{
    return token.text == QLatin1String(text);
}

// The statement's tokens joined by spaces, as the header text keeps them.
QString joined(MayaAscii::Tokens statement)
{
    QStringList texts;
    for (const MayaAscii::Token& token : statement)
        texts.append(token.text);
    return texts.join(u' ') + u'\n';
}

// Writes `values` into `list` from `first` on, growing it with zeros.
template <typename T>
void writeFrom(std::vector<T>& list, std::uint64_t first, const std::vector<T>& values)
{
    const std::uint64_t end = first + values.size();
    if (list.size() < end)
        list.resize(end);
    std::copy(values.begin(), values.end(), list.begin() + std::ptrdiff_t(first));
}

} // namespace

std::optional<double> MayaAscii::number(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QChar first = text.front();
    if (first == u' ' || first == u'\t' || first == u'\n' || first == u'\v' || first == u'\f' || first == u'\r'
        || first == QChar(0))
        return std::nullopt;
    // The C locale's own reading, whatever locale the process runs in.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    // Numbers are short and ASCII: they are copied onto the stack rather
    // than into a new array, as a scene holds millions of them.
    char buffer[64];
    if (text.size() >= qsizetype(sizeof buffer))
        return std::nullopt;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at].unicode();
        if (unit == 0 || unit > 127)
            return std::nullopt;
        buffer[at] = char(unit);
    }
    buffer[text.size()] = '\0';
    char* end = nullptr;
    const double value = strtod_l(buffer, &end, cLocale);
    if (end != buffer + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> MayaAscii::integer(size_t at, Tokens tokens)
{
    if (at >= tokens.size())
        return std::nullopt;
    QByteArray bytes = tokens[at].text.toLatin1();
    if (bytes.startsWith('+') && bytes.size() > 1 && bytes[1] != '-')
        bytes.remove(0, 1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    if (bytes.isEmpty() || error != std::errc() || end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

std::pair<QString, std::int64_t> MayaAscii::parsePlug(const QString& plug)
{
    const QString rest = plug.mid(1);
    const qsizetype open = rest.indexOf(u'[');
    if (open < 0)
        return {rest, 0};
    const qsizetype close = rest.indexOf(u']', open + 1);
    const QString inside = rest.mid(open + 1, close < 0 ? -1 : close - open - 1);
    const QStringList pieces = inside.split(u':', Qt::SkipEmptyParts);
    std::int64_t first = 0;
    if (!pieces.isEmpty()) {
        const Token piece{pieces.front(), false};
        first = integer(0, Tokens(&piece, 1)).value_or(0);
    }
    return {rest.left(open), first};
}

std::optional<MayaAscii::Vector> MayaAscii::vector3(Tokens values)
{
    Vector vector{};
    size_t found = 0;
    for (const Token& token : values) {
        if (const auto value = number(token.text)) {
            vector[found++] = *value;
            if (found == 3)
                return vector;
        }
    }
    return std::nullopt;
}

std::vector<std::vector<std::int64_t>> MayaAscii::polyFaces(Tokens values)
{
    std::vector<std::vector<std::int64_t>> faces;
    size_t i = 0;
    // Counts that are negative or run past the end are not followed.
    const auto skip = [&](std::optional<std::int64_t> count, size_t extra) {
        const std::int64_t n = std::max<std::int64_t>(0, count.value_or(0));
        i = std::uint64_t(n) >= values.size() ? values.size() : i + size_t(n) + extra;
    };
    while (i < values.size()) {
        const Token& token = values[i];
        if (equals(token, "f")) {
            const std::optional<std::int64_t> count = integer(i + 1, values);
            if (!count || *count <= 0) {
                ++i;
                continue;
            }
            const std::uint64_t entries = std::min<std::uint64_t>(std::uint64_t(*count), values.size());
            const size_t end = std::min<size_t>(i + 2 + size_t(entries), values.size());
            std::vector<std::int64_t> face;
            for (size_t at = i + 2; at < end; ++at) {
                if (const auto entry = integer(at, values))
                    face.push_back(*entry);
            }
            faces.push_back(std::move(face));
            skip(count, 2);
        } else if (equals(token, "h")) {
            skip(integer(i + 1, values), 2);
        } else if (equals(token, "mu") || equals(token, "mc")) {
            skip(integer(i + 2, values), 3);
        } else {
            ++i;
        }
    }
    return faces;
}

std::optional<MayaAscii::Node> MayaAscii::Node::created(Tokens statement)
{
    if (statement.size() < 2)
        return std::nullopt;
    Node node;
    node.type = statement[1].text;
    for (size_t at = 2; at < statement.size(); ++at) {
        const Token& token = statement[at];
        if ((equals(token, "-n") || equals(token, "-p")) && at + 1 < statement.size()) {
            if (equals(token, "-n"))
                node.name = statement[at + 1].text;
            else
                node.parent = statement[at + 1].text;
            ++at;
        } else if (equals(token, "-s") || equals(token, "-ss")) {
            node.shared = true;
        }
    }
    return node;
}

void MayaAscii::Node::setAttr(Tokens statement, QStringList& strings, std::uint64_t mostValues)
{
    QString plug;
    QString valueType;
    size_t at = 1;
    while (at < statement.size()) {
        const Token& token = statement[at];
        if (token.text.startsWith(u'.')) {
            plug = token.text;
            ++at;
            break;
        }
        if (equals(token, "-type") && at + 1 < statement.size()) {
            valueType = statement[at + 1].text;
            at += 2;
        } else if (equals(token, "-s") || equals(token, "-k") || equals(token, "-l") || equals(token, "-ch")
                   || equals(token, "-cb") || equals(token, "-caching")) {
            at += 2;
        } else {
            ++at;
        }
    }
    if (at < statement.size() && equals(statement[at], "-type") && at + 1 < statement.size()) {
        valueType = statement[at + 1].text;
        at += 2;
    }
    const Tokens values = at < statement.size() ? statement.subspan(at) : Tokens();
    if (valueType == QLatin1String("string")) {
        const auto quoted = std::find_if(values.begin(), values.end(), [](const Token& each) { return each.quoted; });
        if (quoted != values.end())
            strings.append(quoted->text);
    }
    const auto [name, first] = parsePlug(plug);
    // A list is written from three values a vertex (or edge) past the first
    // index; one that no file of this size could fill is a lie, and a
    // negative index no index at all.
    const auto fits = [&](size_t count) {
        return first >= 0 && std::uint64_t(first) <= mostValues / 3 && 3 * std::uint64_t(first) + count <= mostValues;
    };
    if (name == QLatin1String("t") || name == QLatin1String("r") || name == QLatin1String("s")) {
        if (const auto vector = vector3(values))
            (name == QLatin1String("t") ? translate : name == QLatin1String("r") ? rotate : scale) = *vector;
    } else if (name == QLatin1String("ro")) {
        rotateOrder = integer(0, values).value_or(0);
    } else if (name == QLatin1String("v")) {
        static const QSet<QString> off{"no", "off", "0", "false"};
        visible = values.empty() || !off.contains(values[0].text);
    } else if (name == QLatin1String("io")) {
        static const QSet<QString> on{"yes", "on", "1", "true"};
        intermediate = !values.empty() && on.contains(values[0].text);
    } else if (name == QLatin1String("vt") || name == QLatin1String("pt")) {
        std::vector<double> numbers;
        for (const Token& token : values) {
            if (const auto value = number(token.text))
                numbers.push_back(*value);
        }
        if (!fits(numbers.size()))
            return;
        if (name == QLatin1String("vt")) {
            writeFrom(vertices, 3 * std::uint64_t(first), numbers);
        } else {
            for (size_t k = 0; k + 2 < numbers.size(); k += 3)
                tweaks[first + std::int64_t(k / 3)] = {numbers[k], numbers[k + 1], numbers[k + 2]};
        }
    } else if (name == QLatin1String("ed")) {
        std::vector<std::int64_t> integers;
        for (size_t index = 0; index < values.size(); ++index) {
            if (const auto value = integer(index, values))
                integers.push_back(*value);
        }
        if (fits(integers.size()))
            writeFrom(edges, 3 * std::uint64_t(first), integers);
    } else if (name == QLatin1String("fc") && valueType == QLatin1String("polyFaces")) {
        for (auto& face : polyFaces(values))
            faces.push_back(std::move(face));
    }
}

void MayaAscii::readStatements(QByteArrayView data, const std::function<void(Tokens)>& apply)
{
    std::vector<Token> statement;
    QByteArray token;
    bool quoted = false, inString = false, inComment = false;
    const auto finish = [&] {
        if (!token.isEmpty() || quoted)
            statement.push_back({QString::fromUtf8(token), quoted});
        token.clear();
        quoted = false;
    };
    const qsizetype size = data.size();
    for (qsizetype at = 0; at < size; ++at) {
        const char byte = data[at];
        if (inComment) {
            inComment = byte != '\n';
            continue;
        }
        if (inString) {
            if (byte == '"') {
                inString = false;
                finish();
            } else if (byte == '\\' && at + 1 < size) {
                token.append(data[++at]);
            } else {
                token.append(byte);
            }
            continue;
        }
        switch (byte) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
            finish();
            break;
        case '"':
            finish();
            inString = true;
            quoted = true;
            break;
        case ';':
            finish();
            if (!statement.empty())
                apply(Tokens(statement));
            // The list keeps its room for the next statement.
            statement.clear();
            break;
        case '/':
            if (token.isEmpty() && statement.empty() && at + 1 < size && data[at + 1] == '/') {
                inComment = true;
                break;
            }
            token.append(byte);
            break;
        default:
            token.append(byte);
        }
    }
}

const MayaAscii::Node* MayaAscii::geometrySource(const Node& mesh) const
{
    if (mesh.type != QLatin1String("mesh") || mesh.intermediate || !mesh.visible)
        return nullptr;
    if (mesh.hasGeometry())
        return &mesh;
    if (!mesh.parent)
        return nullptr;
    const auto source = std::find_if(nodes.begin(), nodes.end(), [&](const Node& each) {
        return each.type == QLatin1String("mesh") && each.intermediate && each.parent == mesh.parent
            && each.hasGeometry();
    });
    return source == nodes.end() ? nullptr : &*source;
}

std::vector<const MayaAscii::Node*> MayaAscii::drawableMeshes() const
{
    std::vector<const Node*> sources;
    for (const Node& node : nodes) {
        if (const Node* source = geometrySource(node))
            sources.push_back(source);
    }
    return sources;
}

MayaAscii MayaAscii::read(QByteArrayView data, const QUrl& folder)
{
    MayaAscii scene;
    QString header;
    QStringList strings;
    std::optional<size_t> current;
    const std::uint64_t mostValues = std::uint64_t(data.size());
    readStatements(data, [&](Tokens statement) {
        const Token& first = statement[0];
        if (equals(first, "createNode")) {
            std::optional<Node> node = Node::created(statement);
            current.reset();
            if (node) {
                scene.nodes.push_back(std::move(*node));
                current = scene.nodes.size() - 1;
            }
        } else if (equals(first, "setAttr")) {
            if (current)
                scene.nodes[*current].setAttr(statement, strings, mostValues);
        } else if (equals(first, "requires") || equals(first, "fileInfo") || equals(first, "currentUnit")) {
            header += joined(statement);
            if (equals(first, "requires") && statement.size() > 2 && equals(statement[1], "maya"))
                scene.info.version = statement[2].text;
            if (equals(first, "currentUnit")) {
                const auto unit = std::find_if(statement.begin(), statement.end(),
                                               [](const Token& token) { return equals(token, "-l"); });
                if (unit != statement.end() && unit + 1 != statement.end())
                    scene.info.units = (unit + 1)->text;
            }
        } else if (equals(first, "file")) {
            const bool reference = std::any_of(statement.begin(), statement.end(), [](const Token& token) {
                return equals(token, "-r") || equals(token, "-rdi");
            });
            const auto last = std::find_if(statement.rbegin(), statement.rend(),
                                           [](const Token& token) { return token.quoted; });
            if (reference && last != statement.rend()) {
                if (!scene.info.references.contains(last->text))
                    scene.info.references.append(last->text);
                strings.append(last->text);
            }
        }
    });
    scene.info.renderers = MayaInfo::renderersIn(header);
    scene.info.frameRange = MayaInfo::frameRangeIn(strings.join(u'\n'));
    scene.info.files = MayaInfo::referencedFiles(strings, folder);

    QSet<QString> sourceNames;
    for (const Node* source : scene.drawableMeshes())
        sourceNames.insert(source->name);
    for (const Node& node : scene.nodes) {
        if (node.type == QLatin1String("mesh")) {
            if (node.intermediate)
                continue;
            const bool underSource = !node.hasGeometry() && node.parent
                && std::any_of(scene.nodes.begin(), scene.nodes.end(), [&](const Node& each) {
                       return each.type == QLatin1String("mesh") && each.intermediate && each.parent == node.parent
                           && each.hasGeometry();
                   });
            if (sourceNames.contains(node.name) || underSource)
                ++scene.info.meshes;
            else
                ++scene.info.proceduralMeshes;
        } else if (node.type == QLatin1String("locator")) {
            ++scene.info.locators;
        } else if (node.type == QLatin1String("camera")) {
            if (!node.shared)
                ++scene.info.cameras;
        } else if (node.type == QLatin1String("joint")) {
            ++scene.info.joints;
        } else if (node.type == QLatin1String("transform")) {
            ++scene.info.transforms;
        }
    }
    return scene;
}

} // namespace tarnwick
