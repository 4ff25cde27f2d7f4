/*
 * Converts property-list bytes to Qt variants and back through libplist. Reading parses the bytes
 * into a tree of nodes, which fromNode walks recursively; writing has toNode build such a tree
 * from a variant and then serializes it in the binary form. Both directions are all or nothing:
 * one element with no counterpart on the other side, however deep, makes the whole call return
 * none. Number types are not kept exactly: an int is read back as a qint64, a float as a double.
 */
#include "platform/formats/PropertyList.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace tarnwick::PropertyList {
namespace {

// Property-list dates count seconds from 2001-01-01 00:00 UTC.
const QDateTime& referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return date;
}

// plist_free releases a node together with its children, so a Node may hold only a root or a node
// not yet put into a container.
struct NodeFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeFree>;

// Borrows the node: text and bytes are copied out, so the result outlives the tree.
std::optional<QVariant> fromNode(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        // The binary form keeps signed 64-bit integers; this library hands
        // them out unsigned, so a negative one comes back as its bits.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return QVariant(qint64(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return QVariant(QString::fromUtf8(text, qsizetype(length)));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        return QVariant(QByteArray(bytes, qsizetype(length)));
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        // Anything finer than a millisecond is dropped: −2 seconds and 500000 microseconds give
        // −2000 + 500 = −1500 ms.
        return QVariant(referenceDate().addMSecs(qint64(seconds) * 1000 + microseconds / 1000));
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t index = 0; index < count; ++index) {
            auto element = fromNode(plist_array_get_item(node, index));
            if (!element)
                return std::nullopt;
            list.append(std::move(*element));
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        for (;;) {
            // The key is handed out as a copy to be freed here, while the value still belongs to
            // the dictionary. A null key marks the end.
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iterator, &key, &value);
            if (!key)
                break;
            auto element = value ? fromNode(value) : std::nullopt;
            const QString name = QString::fromUtf8(key);
            // Freed before the element is checked, so the early return has just the iterator left
            // to release.
            std::free(key);
            if (!element) {
                std::free(iterator);
                return std::nullopt;
            }
            map.insert(name, std::move(*element));
        }
        std::free(iterator);
        return QVariant(map);
    }
    default:
        // Keyed archives' UIDs and the like have no place in our values.
        return std::nullopt;
    }
}

Node toNode(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Node(plist_new_bool(value.toBool()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // A negative number goes in as its 64-bit pattern, −1 as 2^64 − 1, which the cast to
        // qint64 in fromNode undoes.
        return Node(plist_new_uint(uint64_t(value.toLongLong())));
    case QMetaType::ULongLong:
        return Node(plist_new_uint(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Node(plist_new_real(value.toDouble()));
    case QMetaType::QString:
        return Node(plist_new_string(value.toString().toUtf8().constData()));
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return Node(plist_new_data(bytes.constData(), uint64_t(bytes.size())));
    }
    case QMetaType::QDateTime: {
        const qint64 msecs = referenceDate().msecsTo(value.toDateTime());
        // Rounds down, not toward zero, so the fraction is never negative: 1500 ms before the
        // reference date gives (1500 + 999) / 1000 = 2, thus −2 seconds, and −1500 + 2000 = 500 ms
        // is left, stored as 500000 microseconds.
        const qint64 seconds = msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
        // The node takes 32-bit seconds, about 68 years either side of 2001; a date beyond that
        // fails rather than wraps.
        if (seconds < std::numeric_limits<int32_t>::min()
            || seconds > std::numeric_limits<int32_t>::max())
            return nullptr;
        return Node(plist_new_date(int32_t(seconds), int32_t((msecs - seconds * 1000) * 1000)));
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        Node array(plist_new_array());
        for (const QVariant& element : value.toList()) {
            Node node = toNode(element);
            if (!node)
                return nullptr;
            // The array takes the node over, hence the release; on an early return it frees the
            // elements already appended.
            plist_array_append_item(array.get(), node.release());
        }
        return array;
    }
    case QMetaType::QVariantMap: {
        Node dict(plist_new_dict());
        const QVariantMap map = value.toMap();
        for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
            Node node = toNode(entry.value());
            if (!node)
                return nullptr;
            // Ownership passes as for arrays. The map iterates in key order, so entries are added
            // sorted by key.
            plist_dict_set_item(dict.get(), entry.key().toUtf8().constData(), node.release());
        }
        return dict;
    }
    default:
        return nullptr;
    }
}

} // namespace

std::optional<QVariant> read(QByteArrayView bytes)
{
    // The parser takes a 32-bit length, so a larger size would be cut short by the cast below.
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), uint32_t(bytes.size()), &root);
    // The parser's return value is not looked at; a root still null is what tells of failure.
    if (!root)
        return std::nullopt;
    const Node owner(root);
    return fromNode(root);
}

std::optional<QByteArray> writeBinary(const QVariant& value)
{
    const Node root = toNode(value);
    if (!root)
        return std::nullopt;
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    if (!bytes)
        return std::nullopt;
    // Copied first, as the buffer belongs to libplist and goes back through its own release
    // function.
    QByteArray result(bytes, qsizetype(length));
    plist_to_bin_free(bytes);
    return result;
}

} // namespace tarnwick::PropertyList
