#pragma once

#include "platform/desktop/Workspace.h"
#include "platform/files/NativePath.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

#include <gtest/gtest.h>

namespace tarnwick::test {

// Makes the real xdg-open hand every file to a launcher that writes its
// argument to a file, inside the temporary XDG home of the test (TempHome
// must be set up first). Debian's xdg-open reads mimeapps.list only with a
// display named and no desktop recognised, and types files with `file`,
// so the types the fixtures have map to the launcher.
class WorkspaceRecorder {
public:
    WorkspaceRecorder()
    {
        environment_.set("DISPLAY", ":99");
        environment_.unset("XDG_CURRENT_DESKTOP");
        environment_.unset("DESKTOP_SESSION");
        const QString launcher = folder_.file("record", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '"
                                                            + nativePath(folder_ / "opened.txt") + "'\n");
        QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString types = QStringLiteral(
            "text/plain application/gzip application/octet-stream inode/x-empty image/png image/jpeg "
            "application/zip image/x-exr inode/directory application/x-tar application/json text/html "
            "x-scheme-handler/http x-scheme-handler/https");
        QString desktop = "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + launcher + " %f\nMimeType=";
        QString list = "[Default Applications]\n";
        for (const QString& type : types.split(u' ')) {
            desktop += type + u';';
            list += type + "=tarnwick-recorder.desktop\n";
        }
        writeFile(qEnvironmentVariable("XDG_DATA_HOME") + "/applications/tarnwick-recorder.desktop",
                  desktop.toUtf8() + "\n");
        writeFile(qEnvironmentVariable("XDG_CONFIG_HOME") + "/mimeapps.list", list.toUtf8());
    }

    // The paths opened so far, sorted, once `count` have arrived (or, after
    // ten seconds, whatever arrived). Opens run detached, so their order is
    // not kept.
    QStringList opened(qsizetype count) const
    {
        QStringList lines;
        const QDeadlineTimer deadline(10'000);
        for (;;) {
            lines = read();
            if (lines.size() >= count || deadline.hasExpired())
                break;
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        std::ranges::sort(lines);
        return lines;
    }

    // The paths opened besides `expected`: opens a marker file last and
    // waits for it, so an open started before it has had its turn.
    QStringList openedWith(const QStringList& expected) const
    {
        const QString marker = folder_.file("marker.txt", "m");
        Workspace::open(fileURL(marker));
        QStringList lines = opened(expected.size() + 1);
        lines.removeOne(marker);
        return lines;
    }

private:
    static void writeFile(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QStringList read() const
    {
        QFile file(folder_ / "opened.txt");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    ScopedEnvironment environment_;
    TempFolder folder_;
};

} // namespace tarnwick::test
