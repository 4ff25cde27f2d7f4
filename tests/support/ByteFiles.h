#pragma once

#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick::test {

// The most the tests read whole of a file they look into.
inline constexpr qint64 kTestFileBytes = 64 * 1024 * 1024;

// Names that are Latin-1 bytes, as old disks and archives hold them: no
// valid UTF-8, so only their bytes lead to them.
inline constexpr const char* kLatin1Name = "caf\xe9.txt";
inline constexpr const char* kLatin1Folder = "\xe9t\xe9";

// Entries below a folder made and read by their bytes with plain system
// calls, so what finds them is never the conversion a test looks at. The
// folder goes with everything in it when the object ends: Qt's clean-up of
// temporary folders cannot reach such names.
class ByteFiles {
public:
    explicit ByteFiles(const QString& root) : root_(QFile::encodeName(root)) {}
    ~ByteFiles() { removeTree(root_); }
    ByteFiles(const ByteFiles&) = delete;
    ByteFiles& operator=(const ByteFiles&) = delete;

    QByteArray native(const QByteArray& relative) const { return root_ + '/' + relative; }
    QUrl at(const QByteArray& relative) const { return fileURL(native(relative)); }

    void write(const QByteArray& relative, const QByteArray& content) const
    {
        const int fd = ::open(native(relative).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << relative.toStdString();
        ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
        ::close(fd);
    }

    void makeFolder(const QByteArray& relative) const
    {
        ASSERT_EQ(::mkdir(native(relative).constData(), 0755), 0) << relative.toStdString();
    }

    bool there(const QByteArray& relative) const
    {
        struct stat status;
        return ::lstat(native(relative).constData(), &status) == 0;
    }

    // The file's content; "<missing>" when it cannot be read.
    QByteArray bytes(const QByteArray& relative) const
    {
        const int fd = ::open(native(relative).constData(), O_RDONLY);
        if (fd < 0)
            return "<missing>";
        QByteArray content;
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
            content.append(buffer, got);
        ::close(fd);
        return content;
    }

private:
    QByteArray root_;
};

} // namespace tarnwick::test
