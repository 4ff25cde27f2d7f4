#include "platform/files/ExtendedAttributes.h"

#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <sys/xattr.h>

#include <array>
#include <cerrno>

namespace tarnwick {

namespace {

constexpr QByteArrayView kUserNamespace{"user."};
constexpr QByteArrayView kLinuxUserTags{"user.xdg.tags"};
constexpr QByteArrayView kLinuxFinderComment{"user.xdg.comment"};

QByteArray linuxName(const QString& name)
{
    if (name == kUserTagsAttribute)
        return kLinuxUserTags.toByteArray();
    if (name == kFinderCommentAttribute)
        return kLinuxFinderComment.toByteArray();
    return kUserNamespace.toByteArray() + name.toUtf8();
}

// The caller's name for a listed Linux name; none outside the user namespace.
std::optional<QString> callerName(QByteArrayView listed)
{
    if (!listed.startsWith(kUserNamespace))
        return std::nullopt;
    if (listed == kLinuxUserTags)
        return QString(kUserTagsAttribute);
    if (listed == kLinuxFinderComment)
        return QString(kFinderCommentAttribute);
    return QString::fromUtf8(listed.sliced(kUserNamespace.size()));
}

// The names of a listing: each one ends with a zero byte.
QSet<QString> namesIn(QByteArrayView list)
{
    QSet<QString> names;
    while (!list.isEmpty()) {
        const qsizetype end = list.indexOf('\0');
        const QByteArrayView name = end < 0 ? list : list.first(end);
        if (const auto known = callerName(name))
            names.insert(*known);
        list = end < 0 ? QByteArrayView() : list.sliced(end + 1);
    }
    return names;
}

} // namespace

qint64 readXattr(QByteArray& buffer, const QString& path, const QString& name, qint64 size)
{
    if (size < 0 || size > buffer.size())
        return -1;
    const QByteArray file = nativePath(path);
    const QByteArray attribute = linuxName(name);
    // With no room the system answers the value's size instead of reading it;
    // a value that does not fit is a failure like any other.
    const ssize_t count = size == 0
        ? ::getxattr(file.constData(), attribute.constData(), nullptr, 0)
        : ::getxattr(file.constData(), attribute.constData(), buffer.data(), size_t(size));
    if (count < 0 || (size == 0 && count > 0))
        return -1;
    return count;
}

std::optional<QByteArray> readXattrValue(const QString& path, const QString& name)
{
    return readNativeXattrValue(nativePath(path), linuxName(name));
}

namespace {

// The whole value through `get`, which calls getxattr or fgetxattr with a
// buffer and its size.
template <typename Get>
std::optional<QByteArray> wholeValue(const Get& get)
{
    // Most values (tags, comments, identifiers) are short: one call reads
    // them, and only a longer one asks for its size first. The kernel sets
    // aside as many bytes as it is offered, so the first offer stays small.
    std::array<char, 512> small;
    const ssize_t count = get(small.data(), small.size());
    if (count >= 0)
        return count > 0 ? std::optional(QByteArray(small.data(), count)) : std::nullopt;
    QByteArray value;
    while (errno == ERANGE) {
        const ssize_t size = get(nullptr, 0);
        if (size < 1)
            return std::nullopt;
        value.resize(size);
        // The value may have grown or shrunk between the two calls.
        const ssize_t read = get(value.data(), size_t(size));
        if (read >= 0) {
            value.truncate(read);
            return read > 0 ? std::optional(std::move(value)) : std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> readNativeXattrValue(const QByteArray& path, const QByteArray& systemName)
{
    return wholeValue([&](char* buffer, size_t size) {
        return ::getxattr(path.constData(), systemName.constData(), buffer, size);
    });
}

std::optional<QByteArray> readXattrValue(int file, const QString& name)
{
    const QByteArray attribute = linuxName(name);
    return wholeValue([&](char* buffer, size_t size) { return ::fgetxattr(file, attribute.constData(), buffer, size); });
}

std::optional<QString> readXattrText(const QString& path, const QString& name)
{
    const auto value = readXattrValue(path, name);
    if (!value)
        return std::nullopt;
    return xattrText(*value);
}

std::optional<QString> xattrText(QByteArrayView value)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(value);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

QByteArray systemAttributeName(const QString& name)
{
    return linuxName(name);
}

bool writeXattr(const QByteArray& bytes, const QString& name, const QString& path)
{
    const QByteArray file = nativePath(path);
    if (const int error = FileSystemFaults::errorFor(FileSystemFaults::Call::writeAttribute, file)) {
        errno = error;
        return false;
    }
    return ::setxattr(file.constData(), linuxName(name).constData(), bytes.constData(), size_t(bytes.size()), 0)
           == 0;
}

bool removeXattr(const QString& name, const QString& path)
{
    const QByteArray file = nativePath(path);
    if (const int error = FileSystemFaults::errorFor(FileSystemFaults::Call::writeAttribute, file)) {
        errno = error;
        return false;
    }
    return ::removexattr(file.constData(), linuxName(name).constData()) == 0 || errno == ENODATA;
}

bool writeXattr(int file, const QByteArray& bytes, const QString& name, const QByteArray& faultPath)
{
    if (const int error = FileSystemFaults::errorFor(FileSystemFaults::Call::writeAttribute, faultPath)) {
        errno = error;
        return false;
    }
    return ::fsetxattr(file, linuxName(name).constData(), bytes.constData(), size_t(bytes.size()), 0) == 0;
}

bool removeXattr(int file, const QString& name, const QByteArray& faultPath)
{
    if (const int error = FileSystemFaults::errorFor(FileSystemFaults::Call::writeAttribute, faultPath)) {
        errno = error;
        return false;
    }
    return ::fremovexattr(file, linuxName(name).constData()) == 0 || errno == ENODATA;
}

std::optional<QSet<QString>> extendedAttributeNames(const QString& path)
{
    return listExtendedAttributeNames(nativePath(path)).names;
}

AttributeNames listExtendedAttributeNames(const QByteArray& file)
{
    if (const int error = FileSystemFaults::errorFor(FileSystemFaults::Call::listAttributes, file))
        return {std::nullopt, error};

    // Most files have a few short names or none: one call into a buffer on
    // the stack answers them.
    std::array<char, 1024> small;
    const ssize_t count = ::listxattr(file.constData(), small.data(), small.size());
    if (count >= 0)
        return {namesIn(QByteArrayView(small.data(), count))};
    if (errno != ERANGE)
        return {std::nullopt, errno};

    QByteArray large;
    for (;;) {
        const ssize_t size = ::listxattr(file.constData(), nullptr, 0);
        if (size == 0)
            return {QSet<QString>()};
        if (size < 0)
            return {std::nullopt, errno};
        large.resize(size);
        const ssize_t listed = ::listxattr(file.constData(), large.data(), size_t(size));
        if (listed >= 0)
            return {namesIn(QByteArrayView(large.constData(), listed))};
        // Names added since the size was asked: ask again.
        if (errno != ERANGE)
            return {std::nullopt, errno};
    }
}

} // namespace tarnwick
