#pragma once

#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <utility>

#include <gtest/gtest.h>

namespace tarnwick::test {

// A small sysfs: /sys/dev/block/<major:minor> links to the device's folder,
// partitions sit in their disk's folder and carry a "partition" file, a
// disk says in "removable" whether its medium can be taken out, and a disk
// with a model names it in device/model; thermal zones carry their
// temperature and trip points.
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

    // A thermal zone under /sys/class/thermal at `milliCelsius`, with its
    // trip points in order as (type, milliCelsius); the zone folder is a
    // link into /sys/devices, as the kernel lays it out.
    void addThermalZone(int number, const QByteArray& milliCelsius,
                        const QList<std::pair<QByteArray, QByteArray>>& trips)
    {
        const QString zone = QStringLiteral("thermal_zone%1").arg(number);
        const QString folder = root_ + "/devices/virtual/thermal/" + zone;
        QDir().mkpath(folder);
        QDir().mkpath(root_ + "/class/thermal");
        write(folder + "/temp", milliCelsius + "\n");
        for (qsizetype trip = 0; trip < trips.size(); ++trip) {
            write(folder + QStringLiteral("/trip_point_%1_type").arg(trip), trips[trip].first + "\n");
            write(folder + QStringLiteral("/trip_point_%1_temp").arg(trip), trips[trip].second + "\n");
        }
        QFile::link(folder, root_ + "/class/thermal/" + zone);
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
