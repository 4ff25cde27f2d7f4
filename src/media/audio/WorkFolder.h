#pragma once

#include <QByteArray>
#include <QUrl>

namespace tarnwick::MediaConvert {

// A conversion's private temporary folder beside its destination (so the
// finished file moves out by a rename), removed with everything in it when
// the conversion ends, whatever the ending.
class WorkFolder {
public:
    // Throws Error saying the destination's folder cannot be written.
    explicit WorkFolder(const QUrl& destination);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // The native path of `name` inside the folder.
    QByteArray file(const QByteArray& name) const { return path_ + '/' + name; }

private:
    QByteArray path_;
};

} // namespace tarnwick::MediaConvert
