#pragma once

#include <QByteArray>

#include <cstdint>
#include <cstring>
#include <type_traits>

// The form in which the mesh reading helper (tarnwick-meshreader) hands a
// scene back: numbers in the machine's own order (both ends run on the same
// machine, from the same build), in this order:
//   magic, u8 zUp,
//   u32 meshes, each: u32 vertices, u8 attributes (MeshAttribute bits),
//     f32 positions[3v], then normals[3v], texcoords[2v], colours[4v] when
//     present, u32 indices, u32 index[...] (three a triangle);
//   u32 nodes, parents before their children, each: u32 name length, the
//     UTF-8 name, u8 hasMatrix, f32 matrix[16] row by row when set, u32
//     meshes, u32 mesh[...], u32 children.
// The reading side checks every count against the bytes left.
namespace tarnwick::MeshStream {

inline constexpr char kMagic[8] = {'T', 'W', 'M', 'E', 'S', 'H', '1', '\0'};

enum MeshAttribute : std::uint8_t { normals = 1, texcoords = 2, colours = 4 };

template <typename T>
void put(QByteArray& out, T value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

template <typename T>
void putArray(QByteArray& out, const T* values, std::size_t count)
{
    static_assert(std::is_trivially_copyable_v<T>);
    out.append(reinterpret_cast<const char*>(values), qsizetype(count * sizeof(T)));
}

} // namespace tarnwick::MeshStream
