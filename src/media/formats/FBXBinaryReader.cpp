/*
 * Builds the node tree of a binary FBX file in one recursive pass over its bytes. take checks each
 * request against what is left and moves the cursor, and number, field and the property readers
 * get their bytes through it. readNode calls itself for children and then sets the cursor to the
 * end its record states. The version has to be read before the first node, because field chooses
 * its width by it, and one budget is charged for the whole tree.
 */
#include "media/formats/FBXBinaryReader.h"

#include "media/formats/ExrCodecs.h"
#include "media/formats/FBXError.h"
#include "media/formats/FBXReader.h"
#include "media/images/ExrError.h"

#include <QtEndian>

namespace tarnwick {

namespace {

// The separator between an object's name and its class in a stored text.
constexpr QStringView kClassSeparator(u"\u0000\u0001", 2);

// "Cube\0\1Model" names the object the way the text form writes it,
// "Model::Cube"; any other text stays as stored.
QString objectName(QString text)
{
    const qsizetype at = text.indexOf(kClassSeparator);
    if (at < 0 || text.indexOf(kClassSeparator, at + 2) >= 0)
        return text;
    return text.mid(at + 2) + QStringLiteral("::") + text.left(at);
}

// The caller must have made sure that data holds count elements of the stored type, as readArray
// does; nothing is checked here.
template <typename Element, typename Stored>
std::vector<Element> decode(QByteArrayView data, std::uint64_t count)
{
    std::vector<Element> values{};
    values.resize(size_t(count));
    const char* at = data.data();
    for (size_t index = 0; index < values.size(); ++index, at += sizeof(Stored))
        values[index] = Element(qFromLittleEndian<Stored>(at));
    return values;
}

} // namespace

std::vector<FBXNode> FBXBinaryReader::readDocument(QByteArrayView bytes)
{
    FBX::TreeBudget budget;
    FBXBinaryReader reader(bytes, budget);
    reader.version_ = reader.number<std::uint32_t>();
    // The shortest record is three fields and a name length byte: 3 × 4 + 1 = 13 or 3 × 8 + 1 =
    // 25. Fewer bytes than that end the list without an error, as does a null record.
    const qint64 recordWidth = reader.version_ < 7500 ? 13 : 25;
    std::vector<FBXNode> nodes;
    while (bytes.size() >= reader.position_ + recordWidth) {
        std::optional<FBXNode> node = reader.readNode(1);
        if (!node)
            break;
        nodes.push_back(std::move(*node));
    }
    return nodes;
}

QByteArrayView FBXBinaryReader::take(std::uint64_t count)
{
    // Comparing with the bytes left avoids the sum position_ + count, which a huge 64-bit count
    // could wrap round.
    if (count > std::uint64_t(bytes_.size() - position_))
        throw FBXError::corrupt(QStringLiteral("unexpected end at %1").arg(position_));
    const QByteArrayView taken = bytes_.sliced(position_, qsizetype(count));
    position_ += qint64(count);
    return taken;
}

template <typename T>
T FBXBinaryReader::number()
{
    return qFromLittleEndian<T>(take(sizeof(T)).data());
}

std::uint64_t FBXBinaryReader::field()
{
    return version_ < 7500 ? number<std::uint32_t>() : number<std::uint64_t>();
}

std::optional<FBXNode> FBXBinaryReader::readNode(int depth)
{
    const std::uint64_t endOffset = field();
    const std::uint64_t propertyCount = field();
    field();  // the property list's length, which the records themselves give
    const std::uint8_t nameLength = number<std::uint8_t>();
    if (endOffset == 0)
        return std::nullopt;
    // The end must lie past the head just read, so each record moves the cursor on and the loops
    // finish. A 32-bit record at 27 has a head that ends at 40, so its stated end must be 41 or
    // more.
    if (endOffset > std::uint64_t(bytes_.size()) || std::uint64_t(position_) >= endOffset)
        throw FBXError::corrupt(QStringLiteral("node bounds"));
    if (depth > FBX::kMostNodeDepth)
        throw FBXError::corrupt(QStringLiteral("node depth"));
    budget_.takeNode();
    FBXNode node;
    node.name = FBXReader::string(take(nameLength));
    budget_.take(2 * std::uint64_t(nameLength));
    // No room is made from the count: each property takes at least two
    // bytes, so a false count ends at the end of the data instead.
    for (std::uint64_t index = 0; index < propertyCount; ++index)
        node.props.push_back(readProperty());
    while (std::uint64_t(position_) < endOffset) {
        std::optional<FBXNode> child = readNode(depth + 1);
        if (!child)
            break;
        node.children.push_back(std::move(*child));
    }
    // The stated end decides where the next record starts, so bytes the properties and children
    // left unread are skipped.
    position_ = qint64(endOffset);
    return node;
}

FBXValue FBXBinaryReader::readProperty()
{
    const qint64 at = position_;
    const char type = take(1).front();
    budget_.takeValue();
    switch (type) {
    case 'C':
        return std::int64_t(number<std::uint8_t>());
    case 'Y':
        return std::int64_t(number<std::int16_t>());
    case 'I':
        return std::int64_t(number<std::int32_t>());
    case 'L':
        return number<std::int64_t>();
    case 'F':
        return double(number<float>());
    case 'D':
        return number<double>();
    case 'S':
    case 'R': {
        const std::uint32_t length = number<std::uint32_t>();
        const QByteArrayView payload = take(length);
        // Text is charged two bytes per stored byte, for its UTF-16 form, before it is converted:
        // 10 bytes cost 20. Raw bytes cost their own length.
        budget_.take(type == 'S' ? 2 * std::uint64_t(length) : length);
        if (type == 'R')
            return payload.toByteArray();
        return objectName(FBXReader::string(payload));
    }
    case 'f':
    case 'd':
    case 'i':
    case 'l':
    case 'b':
        return readArray(type);
    default:
        throw FBXError::corrupt(QStringLiteral("property type %1 at %2").arg(std::uint8_t(type)).arg(at));
    }
}

FBXValue FBXBinaryReader::readArray(char type)
{
    const std::uint32_t count = number<std::uint32_t>();
    const std::uint32_t encoding = number<std::uint32_t>();
    const std::uint32_t storedLength = number<std::uint32_t>();
    const QByteArrayView stored = take(storedLength);
    const std::uint64_t width = type == 'd' || type == 'l' ? 8 : type == 'b' ? 1 : 4;
    const std::uint64_t needed = count * width;
    QByteArray inflated;
    QByteArrayView data = stored;
    if (encoding == 1) {
        // What the elements will take is counted before the stream is
        // inflated, so a count far beyond the budget costs nothing.
        budget_.take(std::uint64_t(count) * 8);
        try {
            inflated = EXR::zlibInflate(stored, needed);
        } catch (const EXR::EXRError& error) {
            // Rethrown so that a bad stream reaches callers as the same type as other damage.
            throw FBXError::corrupt(error.detail());
        }
        data = inflated;
    }
    if (std::uint64_t(data.size()) < needed)
        throw FBXError::corrupt(QStringLiteral("array length"));
    // Plain data is charged after the length check, so a short array is reported as damage, not as
    // too large. The charge is 8 bytes an element whatever the stored width, since elements widen
    // to 64 bits: 1000 elements of type 'b' cost 8000.
    if (encoding != 1)
        budget_.take(std::uint64_t(count) * 8);
    switch (type) {
    case 'f':
        return decode<double, float>(data, count);
    case 'd':
        return decode<double, double>(data, count);
    case 'i':
        return decode<std::int64_t, std::int32_t>(data, count);
    case 'l':
        return decode<std::int64_t, std::int64_t>(data, count);
    default:
        return decode<std::int64_t, std::uint8_t>(data, count);
    }
}

} // namespace tarnwick
