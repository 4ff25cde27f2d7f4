#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

// A large file for the benchmarks that read one: `size` bytes whose every
// 64-byte line starts with its own number, so no file system keeps it
// sparse or shares its blocks, in a folder of its own under
// $TARNWICK_BENCH_DIR (the system's temporary folder when unset). It is
// read once when made, so that every side of a comparison reads it from
// the page cache. Made once per program (`shared`), removed at its end.
template <const char* Folder, const char* Name, qint64 Size>
class PatternedFile {
public:
    static const PatternedFile& shared()
    {
        static const PatternedFile file;
        return file;
    }
    static constexpr qint64 size() { return Size; }
    const QString& path() const { return path_; }
    QString folder() const { return dir_.path(); }

private:
    PatternedFile()
        : dir_(qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath()) + u'/' + QLatin1StringView(Folder)
               + QStringLiteral("-XXXXXX"))
    {
        path_ = dir_.path() + u'/' + QLatin1StringView(Name);
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        QByteArray block(8 * 1024 * 1024, Qt::Uninitialized);
        for (qint64 written = 0; written < Size; written += block.size()) {
            for (qsizetype at = 0; at < block.size(); at += 64)
                block[at] = char((written + at) >> 6);
            if (file.write(block) != block.size())
                std::abort();
        }
        file.close();
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        while (file.read(block.data(), block.size()) > 0) {
        }
    }

    QTemporaryDir dir_;
    QString path_;
};
