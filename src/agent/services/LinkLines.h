#pragma once

#include "platform/RawValues.h"
#include "remote/lucidlink/LucidLink.h"
#include "remote/sharing/DriveLinks.h"
#include "remote/sharing/SharedItem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <array>
#include <functional>
#include <optional>

namespace tarnwick::Agent {

// Where the text of a link line comes from, best first.
class LinkSource : public RawValueMembers<LinkSource> {
public:
    enum Value { lucid, drive, earlier, path };

    static constexpr std::array<Value, 4> allCases{lucid, drive, earlier, path};

    constexpr LinkSource(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

// What a copy-link step copies for some of its files.
struct LinkLine {
    QList<QUrl> urls;  // one file, or the group an earlier upload covered
    QString text;      // the link, or the file's path as given
    LinkSource source;
    QString place;     // earlier: where the upload went ("Drive"); else empty
    QString age;       // earlier: how long ago it was made; else empty

    friend bool operator==(const LinkLine&, const LinkLine&) = default;
};

struct LinkLines {
    QList<LinkLine> lines;
    QList<QUrl> lucidMisses; // files on a LucidLink volume without a link, in input order

    friend bool operator==(const LinkLines&, const LinkLines&) = default;
};

// What the link lines ask of the world, so a caller (and a test) chooses.
// The services start as the real ones, except that no file has a Drive
// identifier until the caller says where the cloud storage is.
struct LinkServices {
    QHash<QUrl, QString> lucidLinks; // file → LucidLink link
    QList<SharedItem> history;       // the share history, newest first
    QDateTime now;
    // The file's Drive item identifier; empty when none.
    std::function<QString(const QUrl&)> driveID = [](const QUrl&) { return QString(); };
    // When the file's content last changed; none when unreadable.
    std::function<std::optional<QDateTime>(const QUrl&)> modified = modificationDate;
    // Where the LucidLink filespace holding the file is mounted; none off them.
    std::function<std::optional<QUrl>(const QUrl&)> lucidMountPoint = [](const QUrl& file) {
        return LucidLink::mountPoint(file);
    };
};

// The first entry of `history` that may be reused for exactly `files`: it
// covered the same files (no more, no fewer), was made less than seven days
// before `now`, and none of the files changed after it (a file whose date
// cannot be read counts as changed). Files are compared by their path keys.
std::optional<SharedItem> earlierShare(const QList<QUrl>& files, const QList<SharedItem>& history,
                                       const QDateTime& now,
                                       const std::function<std::optional<QDateTime>(const QUrl&)>& modified);

// One line per file, in file order, with the best text there is: its
// LucidLink link; its path when it lies on a LucidLink volume without one
// (listed as a miss, never offered another link); its Drive link; an
// earlier upload that covered it; else its path. Files left without a link
// that one earlier upload covered together share one line, in the place of
// the first of them. Never fails.
LinkLines linkLines(const QList<QUrl>& files, const LinkServices& services);

} // namespace tarnwick::Agent

namespace tarnwick {

template <>
struct RawValueTable<Agent::LinkSource> {
    using LinkSource = Agent::LinkSource;
    static constexpr std::array<RawValue<LinkSource>, 4> entries{{
        {LinkSource::lucid, "lucid"},
        {LinkSource::drive, "drive"},
        {LinkSource::earlier, "earlier"},
        {LinkSource::path, "path"},
    }};
};

} // namespace tarnwick
