#pragma once

#include "support/TempFolder.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace tarnwick::test {

// An XML property list holding one dictionary of the given entries, each
// value already written as its XML element ("<string>1.0</string>").
inline QByteArray xmlPlist(const QList<std::pair<QByteArray, QByteArray>>& entries)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                     "<plist version=\"1.0\"><dict>\n";
    for (const auto& [key, value] : entries)
        xml += "<key>" + key + "</key>" + value + "\n";
    return xml + "</dict></plist>\n";
}

// The binary form of an XML property list, made by plistutil rather than
// by our own writer, so readers are checked against another program.
inline QByteArray binaryPlist(const TempFolder& temp, const QByteArray& xml)
{
    const QString source = temp.file(".fixture.xml", xml);
    const QString target = temp / ".fixture.plist";
    QProcess process;
    process.start("plistutil", {"-i", source, "-o", target, "-f", "bin"});
    EXPECT_TRUE(process.waitForFinished()) << "plistutil (libplist-utils) did not run";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QFile file(target);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QFile::remove(source);
    QFile::remove(target);
    EXPECT_TRUE(bytes.startsWith("bplist00"));
    return bytes;
}

} // namespace tarnwick::test
