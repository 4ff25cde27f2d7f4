#pragma once

#include "support/TempFolder.h"

#include <QByteArray>
#include <QFile>

#include <sys/xattr.h>

#include <cerrno>
#include <optional>

namespace tarnwick::test {

// A temporary folder on a file system that keeps user extended attributes,
// with raw access to them by their Linux names, so tests can check what
// other programs of the desktop see. Skips the test where the temporary
// folder's file system refuses user attributes.
class UserXattrTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        const QByteArray probe = QFile::encodeName(temp.file(QStringLiteral(".xattr-probe")));
        if (::setxattr(probe.constData(), "user.probe", "", 0, 0) != 0 && errno == ENOTSUP)
            GTEST_SKIP() << "the file system of " << temp.path().toStdString()
                         << " does not keep user extended attributes";
        QFile::remove(QFile::decodeName(probe));
    }

    static void setRaw(const QString& path, const char* linuxName, const QByteArray& value)
    {
        ASSERT_EQ(::setxattr(QFile::encodeName(path).constData(), linuxName, value.constData(),
                             size_t(value.size()), 0),
                  0)
            << linuxName << " on " << path.toStdString();
    }

    // The value, or none when the attribute is not there.
    static std::optional<QByteArray> raw(const QString& path, const char* linuxName)
    {
        const QByteArray file = QFile::encodeName(path);
        const ssize_t size = ::getxattr(file.constData(), linuxName, nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(size, '\0');
        const ssize_t count = ::getxattr(file.constData(), linuxName, value.data(), size_t(size));
        if (count < 0)
            return std::nullopt;
        value.truncate(count);
        return value;
    }
};

} // namespace tarnwick::test
