#include "support/KeptMedia.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <optional>

namespace tarnwick::test::KeptMedia {
namespace {

// Options and filters that make ffmpeg read a file of its own: what such
// arguments make depends on more than the arguments.
bool readsAFile(const QString& argument)
{
    static const QStringList options{QStringLiteral("-attach"), QStringLiteral("-filter_script"),
                                     QStringLiteral("-filter_complex_script"), QStringLiteral("-i")};
    if (options.contains(argument))
        return true;
    for (const char* reading : {"file=", "movie=", "subtitles"}) {
        if (argument.contains(QLatin1String(reading)))
            return true;
    }
    return false;
}

// What the ffmpeg found on the path is: a newer one (or another one put
// first on the path) makes new files, so its place, size and date are part
// of every recipe. None when there is no ffmpeg.
std::optional<QByteArray> ffmpegIdentity()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (program.isEmpty())
        return std::nullopt;
    const QFileInfo file(program);
    return program.toUtf8() + '\0' + QByteArray::number(file.size()) + '\0'
        + QByteArray::number(file.lastModified().toMSecsSinceEpoch());
}

// Held for as long as it lives: the one right to make one recipe.
class Making {
public:
    explicit Making(const QString& lockPath)
        : descriptor_(::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644))
    {
        if (descriptor_ >= 0 && ::flock(descriptor_, LOCK_EX) != 0) {
            ::close(descriptor_);
            descriptor_ = -1;
        }
    }
    ~Making()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    Making(const Making&) = delete;
    Making& operator=(const Making&) = delete;

    bool held() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

// `from` written over `to`, as a program's -y writes its output.
bool copyOver(const QString& from, const QString& to)
{
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot copy the kept " << from.toStdString() << " to " << to.toStdString();
        return false;
    }
    while (!source.atEnd()) {
        const QByteArray piece = source.read(1 << 20);
        if (piece.isEmpty() || target.write(piece) != piece.size()) {
            ADD_FAILURE() << "cannot copy the kept " << from.toStdString() << " to " << to.toStdString();
            return false;
        }
    }
    return true;
}

} // namespace

bool isRecipe(const QStringList& arguments, const QString& path)
{
    // A pattern of names ("frame_%04d.png") writes many files.
    if (path.contains(u'%') || !arguments.contains(QStringLiteral("-i")))
        return false;
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const bool generated = at + 1 < arguments.size() && arguments[at] == QStringLiteral("-f")
            && arguments[at + 1] == QStringLiteral("lavfi") && at + 3 < arguments.size()
            && arguments[at + 2] == QStringLiteral("-i");
        if (generated) {
            // The generated source's description is read as a filter graph.
            if (readsAFile(arguments[at + 3]))
                return false;
            at += 3;
            continue;
        }
        if (readsAFile(arguments[at]))
            return false;
    }
    return true;
}

QString buildTreeFolder() { return QStringLiteral(TARNWICK_TEST_KEPT_MEDIA); }

bool copyKept(const QString& folder, const QString& path, const QStringList& arguments,
              const std::function<bool(const QString&)>& make)
{
    const std::optional<QByteArray> ffmpeg = ffmpegIdentity();
    if (!ffmpeg || !QDir().mkpath(folder))
        return make(path);
    // The output's format follows its name's ending, so the ending is part
    // of the recipe and of the kept file's name.
    const QString ending = QFileInfo(path).suffix();
    QCryptographicHash recipe(QCryptographicHash::Sha256);
    recipe.addData(*ffmpeg);
    for (const QString& argument : arguments)
        recipe.addData(QByteArray('\0' + argument.toUtf8()));
    recipe.addData(QByteArray('\0' + ending.toUtf8()));
    const QString name = QString::fromLatin1(recipe.result().toHex());
    const QString dot = ending.isEmpty() ? QString() : u'.' + ending;
    const QString kept = folder + u'/' + name + dot;

    if (!QFileInfo::exists(kept)) {
        const Making making(folder + u'/' + name + QStringLiteral(".lock"));
        // A case run as another user may not write the build tree.
        if (!making.held())
            return make(path);
        // Another case may have made it while this one waited.
        if (!QFileInfo::exists(kept)) {
            // Only a whole file is ever kept: it is written beside, then
            // renamed in one step.
            const QString partial = folder + u'/' + name + QStringLiteral(".partial") + dot;
            if (!make(partial)) {
                QFile::remove(partial);
                return false;
            }
            if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(kept).constData()) != 0) {
                ADD_FAILURE() << "cannot keep " << kept.toStdString();
                QFile::remove(partial);
                return false;
            }
        }
    }
    return copyOver(kept, path);
}

} // namespace tarnwick::test::KeptMedia
