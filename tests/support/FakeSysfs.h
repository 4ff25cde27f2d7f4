#pragma once

#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tarnwick::test {

// A small sysfs: /sys/dev/block/<major:minor> links to the device's folder,
// partitions sit in their disk's folder and carry a "partition" file, a
// disk says in "removable" whether its medium can be taken out, and a disk
// with a model names it in device/model.
class FakeSysfs {
public:
    explicit FakeSysfs(const TempFolder& temp) : root_(temp / "sys") { temp.folder("sys/dev/block"); }

    // `disk` is the folder of the disk below /sys/devices; `partition` its
    // partition's name, or empty for a whole disk; `model` the content of
    // device/model, none for a disk without one.
    void add(const QString& numbers, const QString& disk, const QString& partition, bool removable,
             const std::optional<QByteArray>& model = std::nullopt)
    {
        const QString diskFolder = root_ + "/devices/" + disk;
        QDir().mkpath(diskFolder);
        write(diskFolder + "/removable", removable ? "1\n" : "0\n");
        if (model) {
            QDir().mkpath(diskFolder + "/device");
            write(diskFolder + "/device/model", *model);
        }
        QString device = diskFolder;
        if (!partition.isEmpty()) {
            device += '/' + partition;
            QDir().mkpath(device);
            write(device + "/partition", "1\n");
        }
        QFile::link(device, root_ + "/dev/block/" + numbers);
    }

    QByteArray root() const { return QFile::encodeName(root_); }

private:
    static void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QString root_;
};

} // namespace tarnwick::test
