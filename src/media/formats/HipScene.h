#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <utility>
#include <vector>

namespace tarnwick {

// The summary of a Houdini scene (.hip, .hipnc, .hiplc), an archive in the
// old portable ASCII cpio form: the version and platform it was saved with,
// when and where, its frame range and rate, its nodes with their types and
// the files its parameters point to, each checked on disk. Geometry is not
// read. Synchronous; any thread but the main one (it looks at the disk).
struct HipScene {
    // One file a scene points to, as written, with whether it can be found.
    // Maya summaries list their files in the same record.
    struct Reference {
        enum class Status { found, missing, elsewhere };

        QString raw;   // the path as the scene writes it
        QString node;  // the node whose parameters name it; empty when none is known
        Status status = Status::missing;

        bool operator==(const Reference&) const = default;
    };

    struct Node {
        QString path;  // inside the scene, without a leading slash: "obj/geo1"
        QString type;

        bool operator==(const Node&) const = default;
    };

    struct Member {
        QString name;
        QByteArrayView data;
    };

    std::optional<QString> version;
    std::optional<QString> platform;
    std::optional<QString> savedAt;
    std::optional<QString> savedPath;
    std::optional<std::pair<double, double>> frameRange;  // start ≤ end
    std::optional<double> fps;
    std::vector<Node> nodes;            // by path
    std::vector<Reference> references;  // by raw text, as the file browser sorts names

    bool operator==(const HipScene&) const = default;

    // "hip", "hipnc" and "hiplc".
    static const QSet<QString>& extensions();

    // The summary of the file at `url`. Throws PosixError when it cannot be
    // read and FBXError::corrupt ("cpio entry at N", "not a Houdini scene").
    static HipScene read(const QUrl& url);
    // The summary of a scene's bytes, whose file lies in `hipFolder`.
    static HipScene fromBytes(QByteArrayView bytes, const QByteArray& hipFolder);

    // The members of an archive, in order, up to its trailer, its end, or
    // bytes that are no member header. Throws FBXError::corrupt for a header
    // whose sizes are no numbers or run past the end. The members' data
    // lies in `bytes`.
    static std::vector<Member> readCpio(QByteArrayView bytes);
    // The number written in octal (an optional sign first) in a header field.
    static std::optional<qint64> octalField(qsizetype at, qsizetype length, QByteArrayView bytes);
    // The paths the ".parm" members name, each once with the first node
    // that names it.
    static std::vector<Reference> referencesIn(const std::vector<Member>& members, const QByteArray& hipFolder);
    static Reference::Status status(const QString& raw, const QString& node, const QByteArray& hipFolder);

    // The nodes directly under obj.
    std::vector<Node> objects() const;
    // Redshift, Karma, Mantra, Arnold, Octane and V-Ray, in that order, as
    // the node types point to them.
    QStringList renderers() const;
};

} // namespace tarnwick
