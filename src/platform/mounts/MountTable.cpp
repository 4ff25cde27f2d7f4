#include "platform/mounts/MountTable.h"

#include "platform/files/FileSystem.h"
#include "platform/files/WholeFile.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace tarnwick {
namespace {

// Room for tens of thousands of mounts.
constexpr qint64 kMostTableBytes = 64 * 1024 * 1024;

// The kernel writes space, tab, newline and backslash in names as \ooo.
QByteArray unescaped(const QByteArray& field)
{
    QByteArray result;
    result.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int value = digits.toInt(&ok, 8);
            if (ok && digits.size() == 3 && value < 256) {
                result.append(char(value));
                i += 3;
                continue;
            }
        }
        result.append(c);
    }
    return result;
}

std::optional<MountEntry> parseLine(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split(' ');
    // id parent major:minor root mount-point options [optional…] - type source super-options
    const qsizetype separator = fields.indexOf("-", 6);
    if (separator < 0 || separator + 3 >= fields.size())
        return std::nullopt;
    MountEntry entry;
    bool idOk = false, parentOk = false, majorOk = false, minorOk = false;
    entry.id = fields[0].toInt(&idOk);
    entry.parentId = fields[1].toInt(&parentOk);
    const QList<QByteArray> numbers = fields[2].split(':');
    if (numbers.size() != 2)
        return std::nullopt;
    const unsigned major = numbers[0].toUInt(&majorOk);
    const unsigned minor = numbers[1].toUInt(&minorOk);
    if (!idOk || !parentOk || !majorOk || !minorOk)
        return std::nullopt;
    entry.device = makedev(major, minor);
    entry.root = unescaped(fields[3]);
    entry.mountPoint = unescaped(fields[4]);
    entry.options = fields[5];
    entry.fileSystemType = unescaped(fields[separator + 1]);
    entry.source = unescaped(fields[separator + 2]);
    entry.superOptions = fields[separator + 3];
    return entry;
}

// Whether `folder` is `path` or one of its enclosing folders.
bool encloses(const QByteArray& folder, const QByteArray& path)
{
    if (folder == "/")
        return path.startsWith('/');
    return path == folder || (path.startsWith(folder) && path[folder.size()] == '/');
}

} // namespace

QList<MountEntry> parseMountTable(const QByteArray& text)
{
    QList<MountEntry> table;
    for (const QByteArray& line : text.split('\n')) {
        if (auto entry = parseLine(line))
            table.append(*entry);
    }
    return table;
}

QList<MountEntry> readMountTable(const QByteArray& path)
{
    const WholeFile file = readWholeFile(path, kMostTableBytes);
    return file.error == 0 ? parseMountTable(file.content) : QList<MountEntry>{};
}

std::optional<MountEntry> mountHolding(const QByteArray& path, const QList<MountEntry>& table)
{
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return std::nullopt;
    const QByteArray real = canonicalPath(path);
    if (real.isEmpty())
        return std::nullopt;
    // Sub-volumes of some file systems report a device of their own that the
    // table does not list; the longest enclosing mount point still answers.
    for (const bool sameDevice : {true, false}) {
        std::optional<MountEntry> best;
        for (const MountEntry& entry : table) {
            if (sameDevice && entry.device != status.st_dev)
                continue;
            if (encloses(entry.mountPoint, real)
                && (!best || entry.mountPoint.size() >= best->mountPoint.size()))
                best = entry;
        }
        if (best)
            return best;
    }
    return std::nullopt;
}

} // namespace tarnwick
