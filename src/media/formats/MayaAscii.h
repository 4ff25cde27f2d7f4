#pragma once

#include "core/numbers/UnfilledVector.h"
#include "media/formats/MayaInfo.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tarnwick {

// A Maya ASCII scene read into its nodes and its summary. The file is a
// script of statements ended by semicolons; only "createNode", "setAttr",
// "requires", "fileInfo", "currentUnit" and "file" are read, and of the
// attributes only transforms, visibility, the intermediate flag and polygon
// data. Everything else is skipped; reading never fails. One pass over the
// bytes; only tokens are decoded; long lists of values are read in pieces
// on the global thread pool's threads and the caller's. Synchronous; any
// thread.
struct MayaAscii {
    struct Token {
        QString text;  // without its quotes, backslash escapes removed
        bool quoted = false;

        bool operator==(const Token&) const = default;
    };
    using Tokens = std::span<const Token>;
    using Vector = std::array<double, 3>;
    // A scene's lists hold millions of values, written by the threads that
    // read them.
    using Numbers = UnfilledVector<double>;
    using Integers = UnfilledVector<std::int64_t>;

    // A mesh's faces, their entries in one array: a scene holds millions
    // of faces of a few entries each. Entries are edge indices; −(e + 1)
    // walks edge e backwards.
    struct Faces {
        Integers entries;
        UnfilledVector<size_t> ends;  // where each face's entries end

        size_t size() const { return ends.size(); }
        bool empty() const { return ends.empty(); }
        std::span<const std::int64_t> operator[](size_t face) const
        {
            const size_t start = face == 0 ? 0 : ends[face - 1];
            return std::span<const std::int64_t>(entries).subspan(start, ends[face] - start);
        }
        // Ends the face of the entries added since the last one.
        void close() { ends.push_back(entries.size()); }
        // The faces of `more` after these.
        void append(Faces&& more);

        bool operator==(const Faces&) const = default;
    };

    struct Node {
        QString type;
        QString name;
        std::optional<QString> parent;  // as written, maybe a path of names split by "|"
        bool shared = false;
        Vector translate{0, 0, 0};
        Vector rotate{0, 0, 0};  // degrees
        Vector scale{1, 1, 1};
        std::int64_t rotateOrder = 0;
        bool visible = true;
        bool intermediate = false;
        Numbers vertices;  // x, y, z a vertex
        std::map<std::int64_t, Vector> tweaks;
        Integers edges;  // start, end and an unused value an edge
        Faces faces;

        bool operator==(const Node&) const = default;

        // The node of a "createNode" statement; none with fewer than two tokens.
        static std::optional<Node> created(Tokens statement);
        // Applies a "setAttr" statement, adding a string value to `strings`.
        // A first index whose list could not be filled by a file of
        // `mostValues` bytes leaves the node as it was.
        void setAttr(Tokens statement, QStringList& strings, std::uint64_t mostValues);

        bool hasGeometry() const { return !vertices.empty() && !faces.empty(); }
    };

    std::vector<Node> nodes;
    MayaInfo info;

    // The bytes of a list past which it is read in pieces of about this size.
    static constexpr qsizetype kListPieceBytes = 128 * 1024;

    // The scene of a file's bytes; relative file paths are looked up in
    // `folder`. A list of values longer than `pieceBytes` is read in pieces
    // of about that many bytes side by side; the scene is the same for any
    // size.
    static MayaAscii read(QByteArrayView data, const QUrl& folder, qsizetype pieceBytes = kListPieceBytes);

    // Every statement of the bytes, as its tokens, handed to `apply`.
    static void readStatements(QByteArrayView data, const std::function<void(Tokens)>& apply);

    // The node that holds the geometry of every visible, not intermediate
    // mesh: the mesh itself when it has vertices and faces, else the first
    // intermediate mesh with both under the same parent.
    std::vector<const Node*> drawableMeshes() const;
    // The node whose vertices and faces `mesh` shows; null when it shows
    // none (hidden, intermediate, or without geometry of its own or of an
    // intermediate sibling).
    const Node* geometrySource(const Node& mesh) const;

    // ".vt[0:7]" → ("vt", 0); ".pt[12]" → ("pt", 12); ".t" → ("t", 0).
    static std::pair<QString, std::int64_t> parsePlug(const QString& plug);
    // The first three value tokens that read as numbers.
    static std::optional<Vector> vector3(Tokens values);
    static Faces polyFaces(Tokens values);
    // The whole number written at `at`; none past the end or for other text.
    static std::optional<std::int64_t> integer(size_t at, Tokens tokens);
    // The text as a number in the C locale's syntax, read whole.
    static std::optional<double> number(const QString& text);
};

} // namespace tarnwick
