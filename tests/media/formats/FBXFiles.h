#pragma once

#include "media/formats/FBXNode.h"

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <vector>

// Binary FBX files written byte by byte by the tests.
namespace tarnwick::test::fbx {

template <typename T>
QByteArray little(T value)
{
    QByteArray bytes(sizeof(T), '\0');
    qToLittleEndian<T>(value, bytes.data());
    return bytes;
}

// Property records: the type byte and its payload.
inline QByteArray i32(std::int32_t value)
{
    return 'I' + little(value);
}

inline QByteArray text(const QByteArray& value)
{
    return 'S' + little(std::uint32_t(value.size())) + value;
}

inline QByteArray raw(const QByteArray& value)
{
    return 'R' + little(std::uint32_t(value.size())) + value;
}

inline QByteArray zlib(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray packed(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
              uLong(data.size()), 6);
    packed.resize(qsizetype(size));
    return packed;
}

// An array of `count` elements whose stored bytes are `data`, zlib-packed
// when `compressed`.
inline QByteArray array(char type, std::uint32_t count, const QByteArray& data, bool compressed = false)
{
    const QByteArray stored = compressed ? zlib(data) : data;
    return type + little(count) + little(std::uint32_t(compressed ? 1 : 0)) + little(std::uint32_t(stored.size()))
        + stored;
}

template <typename T>
QByteArray elements(const std::vector<T>& values)
{
    QByteArray bytes;
    for (const T value : values)
        bytes += little(value);
    return bytes;
}

struct Record {
    Record(QByteArray name, std::vector<QByteArray> props = {}, std::vector<Record> children = {},
           std::optional<std::uint64_t> endOffset = {})
        : name(std::move(name)), props(std::move(props)), children(std::move(children)), endOffset(endOffset) {}

    QByteArray name;
    std::vector<QByteArray> props;
    std::vector<Record> children;
    // Written in place of the true end offset.
    std::optional<std::uint64_t> endOffset;
};

inline QByteArray field(std::uint32_t version, std::uint64_t value)
{
    return version < 7500 ? little(std::uint32_t(value)) : little(value);
}

inline QByteArray nullRecord(std::uint32_t version)
{
    return QByteArray(version < 7500 ? 13 : 25, '\0');
}

// The record starting at absolute offset `at`; children end with a null record.
inline QByteArray encode(const Record& record, std::uint64_t at, std::uint32_t version)
{
    QByteArray properties;
    for (const QByteArray& prop : record.props)
        properties += prop;
    const std::uint64_t head = (version < 7500 ? 13 : 25) + record.name.size();
    QByteArray children;
    for (const Record& child : record.children)
        children += encode(child, at + head + properties.size() + children.size(), version);
    if (!record.children.empty())
        children += nullRecord(version);
    const std::uint64_t end = record.endOffset.value_or(at + head + properties.size() + children.size());
    return field(version, end) + field(version, record.props.size()) + field(version, properties.size())
        + char(record.name.size()) + record.name + properties + children;
}

inline QByteArray magic()
{
    return QByteArray("Kaydara FBX Binary  \0\x1a\0", 23);
}

// A whole file: the signature, the version, the records and, unless told
// otherwise, the closing null record.
inline QByteArray file(std::uint32_t version, const std::vector<Record>& records, bool closed = true)
{
    QByteArray bytes = magic() + little(version);
    for (const Record& record : records)
        bytes += encode(record, std::uint64_t(bytes.size()), version);
    if (closed)
        bytes += nullRecord(version);
    return bytes;
}

} // namespace tarnwick::test::fbx
