#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What the Lucid client says about itself and its files, read from its
// command-line tool and its REST answers, and the lucid:// links made of
// them. Plain values and pure functions; any thread.
namespace tarnwick::LucidLink {

// One running client instance, as "lucid list" prints it.
struct Instance {
    QString id;        // a decimal integer, as printed
    QString filespace; // the filespace it serves
    int port = 0;      // its REST interface on 127.0.0.1

    friend bool operator==(const Instance&, const Instance&) = default;

    // One line of the listing: at least three fields split at blanks and
    // tabs, the first and the third decimal integers (an optional sign,
    // no overflow). None for anything else, a heading line included.
    static std::optional<Instance> fromLine(const QString& line);
};

// One file or folder as the REST interface describes it.
struct Entry {
    QString id; // never empty; "digits:digits" in links
    QString path;
    bool isFolder = false;

    friend bool operator==(const Entry&, const Entry&) = default;

    // A JSON object with a non-empty string "id"; "path" is empty when
    // missing, "type" "directory" makes a folder. None otherwise.
    static std::optional<Entry> fromJson(const QByteArray& body);
};

// The instances of a whole listing, in its order; lines that do not read
// are skipped.
QList<Instance> instancesFromListing(const QString& output);

// "lucid://" + filespace + "/file/" + id + "/" + the name with every byte of
// its UTF-8 form outside the 62 letters and digits written as %XX.
QString link(const QString& filespace, const QString& id, const QString& name);

// The filespace and entry id of a link (white space around it ignored);
// none when the text is no link.
struct LinkParts {
    QString filespace;
    QString id;
};
std::optional<LinkParts> parse(const QString& link);

// The file's standardized path with the mount point's cut off its front,
// always starting with "/".
QString relativePath(const QUrl& file, const QUrl& mountPoint);

// The instances that may serve a volume mounted at `mountPoint`: all of them
// when fewer than two run; else those whose mount point (by id, from
// `mountPoints`) is that one; none when none is and some answered; all when
// none answered.
QList<Instance> candidates(const QUrl& mountPoint, const QList<Instance>& instances,
                           const QHash<QString, QString>& mountPoints);

// A value for a REST query: URL-query characters kept, but "&+=?#" encoded.
QString queryValue(const QString& value);

} // namespace tarnwick::LucidLink
