#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <list>
#include <optional>

namespace tarnwick::StudioRender {

// The pictures of one scene's image marks, as read from their files:
// upright, premultiplied, at most kLongestSide on the longer side. An entry
// stands for the file's path with its size and modification time, so a
// picture changed on disk is read again; the least recently used pictures
// go first once their pixels pass the byte budget. Not locked: the scene's
// lock guards it.
class StudioPictureCache {
public:
    static constexpr int kLongestSide = 4096;
    static constexpr qsizetype kDefaultBudget = qsizetype(64) << 20;

    explicit StudioPictureCache(qsizetype budget = kDefaultBudget) : budget_(budget) {}

    // The file's picture, read when the cache holds none for the file as it
    // is now; none (and nothing kept) when it is missing, no regular file
    // or no picture.
    std::optional<QImage> picture(const QString& path);

    qsizetype bytes() const { return bytes_; }
    qsizetype count() const { return qsizetype(entries_.size()); }

private:
    struct Entry {
        QString path;
        QByteArray stamp;  // size and modification time of the file read
        QImage image;
    };

    qsizetype budget_;
    qsizetype bytes_ = 0;
    std::list<Entry> entries_;  // most recently used first
};

} // namespace tarnwick::StudioRender
