#pragma once

#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

namespace tarnwick::test {

// A case whose clips the ffmpeg program makes in its temporary folder.
class ClipFolderTest : public TempFolderTest {
protected:
    // The path of the clip made at `name` from `arguments`; a test failure
    // when ffmpeg fails.
    QString made(const QString& name, const QStringList& arguments)
    {
        const QString path = temp / name;
        EXPECT_TRUE(makeWithFfmpeg(path, arguments));
        return path;
    }
    QUrl madeFile(const QString& name, const QStringList& arguments) { return fileURL(made(name, arguments)); }
};

} // namespace tarnwick::test
