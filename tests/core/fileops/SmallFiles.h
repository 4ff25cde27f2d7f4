#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <memory>
#include <string>

namespace tarnwick::test {

// Many small files such as a photo shoot or a source tree holds, each one
// different from the next in size, content, permissions, times and
// extended attributes, for the copies the engine shares out among workers.
class SmallFiles {
public:
    // Writes `count` files named "frame 0000.jpg" … into `folder` (made when
    // missing), the first size-less, the others of up to 9 KB; every fifth
    // carries a tag. Their access times lie an hour ahead, after their
    // changes, so that reading them (relatime) leaves the times alone.
    static void write(const QString& folder, int count, int first = 0)
    {
        QDir().mkpath(folder);
        const timespec accessed{std::time(nullptr) + 3600, 250'000'000};
        for (int i = first; i < first + count; ++i) {
            const QString path = folder + u'/' + name(i);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content(i));
            file.close();
            const QByteArray native = QFile::encodeName(path);
            ASSERT_EQ(::chmod(native.constData(), kModes[size_t(i) % kModes.size()]), 0);
            if (i % 5 == 0) {
                const QByteArray tag = "Shoot " + QByteArray::number(i / 5);
                ::setxattr(native.constData(), "user.xdg.tags", tag.constData(), size_t(tag.size()), 0);
            }
            const std::array<timespec, 2> times{accessed, timespec{1'600'000'000 + i, (i * 7919L) % 1'000'000'000}};
            ASSERT_EQ(::utimensat(AT_FDCWD, native.constData(), times.data(), AT_SYMLINK_NOFOLLOW), 0);
        }
    }

    static QString name(int i) { return QString("frame %1.jpg").arg(i, 4, 10, QChar('0')); }

    static QByteArray content(int i)
    {
        QByteArray bytes((i * 37) % 9000, '\0');
        for (qsizetype at = 0; at < bytes.size(); ++at)
            bytes[at] = char((i + at * 13) % 251);
        return bytes;
    }

    // Gives the entry at `path` its permissions (none for a link) and
    // times, a folder's last, as a copy of it must keep them.
    static void seal(const QString& path, mode_t permissions, time_t modified)
    {
        const QByteArray native = QFile::encodeName(path);
        if (permissions != 0) {
            ASSERT_EQ(::chmod(native.constData(), permissions), 0);
        }
        const std::array<timespec, 2> times{timespec{std::time(nullptr) + 3600, 0}, timespec{modified, 123'456'789}};
        ASSERT_EQ(::utimensat(AT_FDCWD, native.constData(), times.data(), AT_SYMLINK_NOFOLLOW), 0);
    }

    // The differences between two trees, entry by entry: the entries each
    // holds, and of each entry its kind, permissions, owner, size, times,
    // data or link text and user extended attributes. Empty when they are
    // the same; else one line for each difference.
    static std::string differences(const QString& one, const QString& other)
    {
        QStringList found;
        compare(one, other, QString(), found);
        return found.join(u'\n').toStdString();
    }

    // The regular files below `root` in the order a walk by descriptor
    // meets them, as paths below it.
    static QStringList walkOrder(const QString& root)
    {
        QStringList files;
        walk(root, QString(), files);
        return files;
    }

private:
    static constexpr std::array<mode_t, 5> kModes{0644, 0600, 0755, 0444, 0640};

    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    static QByteArray attributes(const QByteArray& path)
    {
        std::array<char, 4096> names{};
        const ssize_t listed = ::llistxattr(path.constData(), names.data(), names.size());
        QByteArray all;
        for (const char* name = names.data(); listed > 0 && name < names.data() + listed;
             name += qstrlen(name) + 1) {
            std::array<char, 4096> value{};
            const ssize_t size = ::lgetxattr(path.constData(), name, value.data(), value.size());
            all += QByteArray(name) + '=' + QByteArray(value.data(), size < 0 ? 0 : size) + ';';
        }
        return all;
    }

    static void compare(const QString& one, const QString& other, const QString& relative, QStringList& found)
    {
        const QByteArray a = QFile::encodeName(one + relative);
        const QByteArray b = QFile::encodeName(other + relative);
        struct stat first {};
        struct stat second {};
        if (::lstat(a.constData(), &first) != 0 || ::lstat(b.constData(), &second) != 0) {
            found.append(relative + ": missing");
            return;
        }
        const auto differ = [&](const char* what, bool same) {
            if (!same)
                found.append(relative + ": " + what);
        };
        differ("mode", first.st_mode == second.st_mode);
        differ("owner", first.st_uid == second.st_uid && first.st_gid == second.st_gid);
        differ("size", first.st_size == second.st_size);
        differ("modified", first.st_mtim.tv_sec == second.st_mtim.tv_sec
                               && first.st_mtim.tv_nsec == second.st_mtim.tv_nsec);
        differ("accessed", first.st_atim.tv_sec == second.st_atim.tv_sec
                               && first.st_atim.tv_nsec == second.st_atim.tv_nsec);
        differ("attributes", attributes(a) == attributes(b));
        if (S_ISREG(first.st_mode)) {
            QFile x(one + relative);
            QFile y(other + relative);
            differ("data", x.open(QIODevice::ReadOnly) && y.open(QIODevice::ReadOnly) && x.readAll() == y.readAll());
        } else if (S_ISLNK(first.st_mode)) {
            std::array<char, 4096> x{};
            std::array<char, 4096> y{};
            differ("link", ::readlink(a.constData(), x.data(), x.size()) == ::readlink(b.constData(), y.data(), y.size())
                               && x == y);
        } else if (S_ISDIR(first.st_mode)) {
            const QStringList names = entries(one + relative);
            differ("entries", names == entries(other + relative));
            for (const QString& name : names)
                compare(one, other, relative + u'/' + name, found);
        }
    }

    static void walk(const QString& root, const QString& relative, QStringList& files)
    {
        const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(QFile::encodeName(root + relative).constData()),
                                                      ::closedir);
        if (!dir)
            return;
        while (const dirent* entry = ::readdir(dir.get())) {
            const QString name = QFile::decodeName(entry->d_name);
            if (name == "." || name == "..")
                continue;
            if (entry->d_type == DT_DIR)
                walk(root, relative + u'/' + name, files);
            else if (entry->d_type == DT_REG)
                files.append(relative.mid(1) + (relative.isEmpty() ? QString() : QStringLiteral("/")) + name);
        }
    }
};

} // namespace tarnwick::test
