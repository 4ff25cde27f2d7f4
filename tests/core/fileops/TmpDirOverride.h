#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tarnwick::test {

// Points the user's temporary folder (TMPDIR) at `path` for the object's
// lifetime, so a test sees exactly what the code under test leaves there.
class TmpDirOverride {
public:
    explicit TmpDirOverride(const QString& path)
        : path_(path), hadOld_(qEnvironmentVariableIsSet("TMPDIR")), old_(qgetenv("TMPDIR"))
    {
        QDir().mkpath(path);
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TmpDirOverride()
    {
        if (hadOld_)
            qputenv("TMPDIR", old_);
        else
            qunsetenv("TMPDIR");
    }
    TmpDirOverride(const TmpDirOverride&) = delete;
    TmpDirOverride& operator=(const TmpDirOverride&) = delete;

    // Everything in the folder, hidden entries included.
    QStringList entries() const
    {
        return QDir(path_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    QString path_;
    bool hadOld_;
    QByteArray old_;
};

} // namespace tarnwick::test
