#pragma once

#include "media/formats/FBXNode.h"
#include "media/formats/FBXTreeBudget.h"

#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <vector>

namespace tarnwick {

// The binary form of FBX, read over the file's bytes (mapped, never
// copied): the 23-byte signature, a 32-bit version, then node records whose
// integer fields are 32 bits wide before version 7500 and 64 bits from it
// on. Every count and length the file states is checked against the bytes
// left (and arrays against the tree's budget) before anything is made for
// it; any failure aborts the whole read. Synchronous; any thread.
class FBXBinaryReader {
public:
    // The top-level nodes of a file that begins with FBXReader::binaryMagic.
    // Throws FBXError::corrupt ("unexpected end at N", "node bounds",
    // "node depth", "property type T at N", "array length", or the detail of
    // a zlib stream that does not inflate) and FBXError::tooLarge.
    static std::vector<FBXNode> readDocument(QByteArrayView bytes);

    FBXBinaryReader(QByteArrayView bytes, FBX::TreeBudget& budget) : bytes_(bytes), budget_(budget) {}

    // The next `count` bytes; throws corrupt "unexpected end at" the
    // position, consuming nothing, when fewer are left.
    QByteArrayView take(std::uint64_t count);
    // One node record at `depth` (1 for the top level); none for a null record.
    std::optional<FBXNode> readNode(int depth);
    FBXValue readProperty();

    qint64 position() const { return position_; }
    std::uint32_t version() const { return version_; }

private:
    template <typename T>
    T number();
    std::uint64_t field();
    FBXValue readArray(char type);

    QByteArrayView bytes_;
    FBX::TreeBudget& budget_;
    qint64 position_ = 23;
    std::uint32_t version_ = 0;
};

} // namespace tarnwick
