#include "media/formats/MayaAscii.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <deque>

#include <locale.h>

namespace tarnwick {

namespace {

using Token = MayaAscii::Token;

// A token as it lies in the file: an unquoted word, or a string without
// escapes, points into the bytes; a string with escapes into a copy without
// them. A scene's lists hold millions of tokens, so only the few tokens of
// names and flags are ever decoded.
struct Piece {
    QByteArrayView bytes;
    bool quoted = false;
};
using Pieces = std::span<const Piece>;

bool equals(const Token& token, const char* text)
{
    return token.text == QLatin1String(text);
}

bool equals(const Piece& piece, const char* text)
{
    // Bytes that are not UTF-8 decode to replacement characters, which no
    // ASCII word equals either.
    return piece.bytes == QByteArrayView(text);
}

bool startsWithDot(const Token& token)
{
    return token.text.startsWith(u'.');
}

bool startsWithDot(const Piece& piece)
{
    return piece.bytes.startsWith('.');
}

const QString& text(const Token& token)
{
    return token.text;
}

QString text(const Piece& piece)
{
    return QString::fromUtf8(piece.bytes);
}

Token token(const Piece& piece)
{
    return {text(piece), piece.quoted};
}

// The bytes as a number in the C locale's syntax, read whole.
std::optional<double> numberOf(QByteArrayView bytes)
{
    if (bytes.isEmpty() || bytes.size() >= 64)
        return std::nullopt;
    const char first = bytes.front();
    if (first == ' ' || first == '\t' || first == '\n' || first == '\v' || first == '\f' || first == '\r')
        return std::nullopt;
    // Plain decimals, nearly all of a scene, are read without a copy; the
    // C library reads the rest (a sign, hexadecimal, out of range) as it
    // always did. Both round correctly, so they agree where both read.
    double value = 0;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    if (error == std::errc() && end == bytes.data() + bytes.size())
        return value;
    char buffer[64];
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const char byte = bytes[at];
        if (byte == 0 || static_cast<unsigned char>(byte) > 127)
            return std::nullopt;
        buffer[at] = byte;
    }
    buffer[bytes.size()] = '\0';
    // The C locale's own reading, whatever locale the process runs in.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    char* stop = nullptr;
    const double read = strtod_l(buffer, &stop, cLocale);
    if (stop != buffer + bytes.size())
        return std::nullopt;
    return read;
}

// The bytes as a whole number, an optional "+" before it.
std::optional<std::int64_t> integerOf(QByteArrayView bytes)
{
    if (bytes.startsWith('+') && bytes.size() > 1 && bytes[1] != '-')
        bytes = bytes.sliced(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    if (bytes.isEmpty() || error != std::errc() || end != bytes.data() + bytes.size())
        return std::nullopt;
    return value;
}

std::optional<double> numberOf(const Token& token)
{
    return MayaAscii::number(token.text);
}

std::optional<double> numberOf(const Piece& piece)
{
    return numberOf(piece.bytes);
}

std::optional<std::int64_t> integerOf(const Token& token)
{
    return integerOf(QByteArrayView(token.text.toLatin1()));
}

std::optional<std::int64_t> integerOf(const Piece& piece)
{
    return integerOf(piece.bytes);
}

template <typename T>
std::optional<std::int64_t> integerAt(size_t at, std::span<const T> tokens)
{
    if (at >= tokens.size())
        return std::nullopt;
    return integerOf(tokens[at]);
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
void writeFrom(std::vector<T>& list, std::uint64_t first, std::vector<T>&& values)
{
    // The usual whole list at once is taken as it is, not copied.
    if (first == 0 && list.size() <= values.size()) {
        list = std::move(values);
        return;
    }
    const std::uint64_t end = first + values.size();
    if (list.size() < end)
        list.resize(end);
    std::copy(values.begin(), values.end(), list.begin() + std::ptrdiff_t(first));
}

} // namespace

std::optional<double> MayaAscii::number(const QString& text)
{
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
    return numberOf(QByteArrayView(buffer, text.size()));
}

std::optional<std::int64_t> MayaAscii::integer(size_t at, Tokens tokens)
{
    return integerAt(at, tokens);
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

namespace {

// The readings below take tokens of either kind: decoded ones from callers,
// pieces of the bytes from MayaAscii::read.

template <typename T>
std::optional<MayaAscii::Vector> vector3Of(std::span<const T> values)
{
    MayaAscii::Vector vector{};
    size_t found = 0;
    for (const T& each : values) {
        if (const auto value = numberOf(each)) {
            vector[found++] = *value;
            if (found == 3)
                return vector;
        }
    }
    return std::nullopt;
}

template <typename T>
void appendPolyFaces(std::span<const T> values, std::vector<std::vector<std::int64_t>>& faces)
{
    size_t i = 0;
    // Counts that are negative or run past the end are not followed.
    const auto skip = [&](std::optional<std::int64_t> count, size_t extra) {
        const std::int64_t n = std::max<std::int64_t>(0, count.value_or(0));
        i = std::uint64_t(n) >= values.size() ? values.size() : i + size_t(n) + extra;
    };
    while (i < values.size()) {
        const T& each = values[i];
        if (equals(each, "f")) {
            const std::optional<std::int64_t> count = integerAt(i + 1, values);
            if (!count || *count <= 0) {
                ++i;
                continue;
            }
            const std::uint64_t entries = std::min<std::uint64_t>(std::uint64_t(*count), values.size());
            const size_t end = std::min<size_t>(i + 2 + size_t(entries), values.size());
            std::vector<std::int64_t> face;
            face.reserve(end - std::min(end, i + 2));
            for (size_t at = i + 2; at < end; ++at) {
                if (const auto entry = integerOf(values[at]))
                    face.push_back(*entry);
            }
            faces.push_back(std::move(face));
            skip(count, 2);
        } else if (equals(each, "h")) {
            skip(integerAt(i + 1, values), 2);
        } else if (equals(each, "mu") || equals(each, "mc")) {
            skip(integerAt(i + 2, values), 3);
        } else {
            ++i;
        }
    }
}

template <typename T>
void applySetAttr(MayaAscii::Node& node, std::span<const T> statement, QStringList& strings, std::uint64_t mostValues)
{
    QString plug;
    QString valueType;
    size_t at = 1;
    while (at < statement.size()) {
        const T& each = statement[at];
        if (startsWithDot(each)) {
            plug = text(each);
            ++at;
            break;
        }
        if (equals(each, "-type") && at + 1 < statement.size()) {
            valueType = text(statement[at + 1]);
            at += 2;
        } else if (equals(each, "-s") || equals(each, "-k") || equals(each, "-l") || equals(each, "-ch")
                   || equals(each, "-cb") || equals(each, "-caching")) {
            at += 2;
        } else {
            ++at;
        }
    }
    if (at < statement.size() && equals(statement[at], "-type") && at + 1 < statement.size()) {
        valueType = text(statement[at + 1]);
        at += 2;
    }
    const std::span<const T> values = at < statement.size() ? statement.subspan(at) : std::span<const T>();
    if (valueType == QLatin1String("string")) {
        const auto quoted = std::find_if(values.begin(), values.end(), [](const T& each) { return each.quoted; });
        if (quoted != values.end())
            strings.append(text(*quoted));
    }
    const auto [name, first] = MayaAscii::parsePlug(plug);
    // A list is written from three values a vertex (or edge) past the first
    // index; one that no file of this size could fill is a lie, and a
    // negative index no index at all.
    const auto fits = [&](size_t count) {
        return first >= 0 && std::uint64_t(first) <= mostValues / 3 && 3 * std::uint64_t(first) + count <= mostValues;
    };
    if (name == QLatin1String("t") || name == QLatin1String("r") || name == QLatin1String("s")) {
        if (const auto vector = vector3Of(values))
            (name == QLatin1String("t") ? node.translate : name == QLatin1String("r") ? node.rotate : node.scale) =
                *vector;
    } else if (name == QLatin1String("ro")) {
        node.rotateOrder = integerAt(0, values).value_or(0);
    } else if (name == QLatin1String("v")) {
        static const QSet<QString> off{"no", "off", "0", "false"};
        node.visible = values.empty() || !off.contains(text(values[0]));
    } else if (name == QLatin1String("io")) {
        static const QSet<QString> on{"yes", "on", "1", "true"};
        node.intermediate = !values.empty() && on.contains(text(values[0]));
    } else if (name == QLatin1String("vt") || name == QLatin1String("pt")) {
        std::vector<double> numbers;
        numbers.reserve(values.size());
        for (const T& each : values) {
            if (const auto value = numberOf(each))
                numbers.push_back(*value);
        }
        if (!fits(numbers.size()))
            return;
        if (name == QLatin1String("vt")) {
            writeFrom(node.vertices, 3 * std::uint64_t(first), std::move(numbers));
        } else {
            for (size_t k = 0; k + 2 < numbers.size(); k += 3)
                node.tweaks[first + std::int64_t(k / 3)] = {numbers[k], numbers[k + 1], numbers[k + 2]};
        }
    } else if (name == QLatin1String("ed")) {
        std::vector<std::int64_t> integers;
        integers.reserve(values.size());
        for (const T& each : values) {
            if (const auto value = integerOf(each))
                integers.push_back(*value);
        }
        if (fits(integers.size()))
            writeFrom(node.edges, 3 * std::uint64_t(first), std::move(integers));
    } else if (name == QLatin1String("fc") && valueType == QLatin1String("polyFaces")) {
        appendPolyFaces(values, node.faces);
    }
}

} // namespace

std::optional<MayaAscii::Vector> MayaAscii::vector3(Tokens values)
{
    return vector3Of(values);
}

std::vector<std::vector<std::int64_t>> MayaAscii::polyFaces(Tokens values)
{
    std::vector<std::vector<std::int64_t>> faces;
    appendPolyFaces(values, faces);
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
    applySetAttr(*this, statement, strings, mostValues);
}

namespace {

// What ends an unquoted word.
constexpr std::array<bool, 256> kBreaks = [] {
    std::array<bool, 256> breaks{};
    for (const char byte : {' ', '\t', '\n', '\r', '"', ';'})
        breaks[static_cast<unsigned char>(byte)] = true;
    return breaks;
}();

// Hands each statement of the bytes to `apply` as its pieces. Words end at
// blanks, quotes and semicolons; a string runs to its closing quote, a
// backslash taking the byte after it as it is; "//" before a statement's
// first word comments out the rest of its line. A statement without its
// semicolon, or cut by a string that never closes, is not applied.
template <typename Apply>
void splitStatements(QByteArrayView data, Apply&& apply)
{
    // Kept from statement to statement, with their room.
    std::vector<Piece> statement;
    std::deque<QByteArray> unescaped;
    const char* const bytes = data.data();
    const qsizetype size = data.size();
    qsizetype at = 0;
    while (at < size) {
        switch (bytes[at]) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
            ++at;
            break;
        case ';':
            if (!statement.empty())
                apply(Pieces(statement));
            statement.clear();
            unescaped.clear();
            ++at;
            break;
        case '"': {
            const qsizetype start = ++at;
            qsizetype end = start;
            while (end < size && bytes[end] != '"' && bytes[end] != '\\')
                ++end;
            if (end < size && bytes[end] == '\\') {
                QByteArray& copy = unescaped.emplace_back(bytes + start, end - start);
                while (end < size && bytes[end] != '"') {
                    const bool escape = bytes[end] == '\\' && end + 1 < size;
                    copy.append(bytes[escape ? end + 1 : end]);
                    end += escape ? 2 : 1;
                }
                if (end >= size)
                    return;
                statement.push_back({QByteArrayView(copy), true});
            } else {
                if (end >= size)
                    return;
                statement.push_back({QByteArrayView(bytes + start, end - start), true});
            }
            at = end + 1;
            break;
        }
        case '/':
            if (statement.empty() && at + 1 < size && bytes[at + 1] == '/') {
                const void* newline = std::memchr(bytes + at, '\n', size_t(size - at));
                if (!newline)
                    return;
                at = static_cast<const char*>(newline) - bytes + 1;
                break;
            }
            [[fallthrough]];
        default: {
            const qsizetype start = at;
            while (at < size && !kBreaks[static_cast<unsigned char>(bytes[at])])
                ++at;
            statement.push_back({QByteArrayView(bytes + start, at - start), false});
        }
        }
    }
}

} // namespace

void MayaAscii::readStatements(QByteArrayView data, const std::function<void(Tokens)>& apply)
{
    std::vector<Token> tokens;
    splitStatements(data, [&](Pieces statement) {
        tokens.clear();
        for (const Piece& piece : statement)
            tokens.push_back(token(piece));
        apply(Tokens(tokens));
    });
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
    static constexpr const char* kOtherStatements[] = {"createNode", "requires", "fileInfo", "currentUnit", "file"};
    MayaAscii scene;
    QString header;
    QStringList strings;
    std::optional<size_t> current;
    const std::uint64_t mostValues = std::uint64_t(data.size());
    std::vector<Token> tokens;
    splitStatements(data, [&](Pieces pieces) {
        // The lists of a mesh are read from the bytes as they lie; the few
        // other statements read are decoded first.
        if (equals(pieces[0], "setAttr")) {
            if (current)
                applySetAttr(scene.nodes[*current], pieces, strings, mostValues);
            return;
        }
        const bool read = std::any_of(std::begin(kOtherStatements), std::end(kOtherStatements),
                                      [&](const char* word) { return equals(pieces[0], word); });
        if (!read)
            return;
        tokens.clear();
        for (const Piece& piece : pieces)
            tokens.push_back(token(piece));
        const Tokens statement(tokens);
        const Token& first = statement[0];
        if (equals(first, "createNode")) {
            std::optional<Node> node = Node::created(statement);
            current.reset();
            if (node) {
                scene.nodes.push_back(std::move(*node));
                current = scene.nodes.size() - 1;
            }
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
