/*
 * Checks which block devices yield a disk name, against a made-up sysfs tree. Each device is added
 * under its major:minor number, and the lookup gets the same number packed by makedev together
 * with the root of the tree. A name comes back only for a fixed disk with a model that is not
 * blank.
 */
#include "platform/system/StartupDisk.h"

#include "support/FakeSysfs.h"

#include <sys/sysmacros.h>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(StartupDiskTest, OnlyAFixedDiskThatNamesAModelNamesTheStartupDisk)
{
    test::TempFolder temp;
    test::FakeSysfs sysfs(temp);
    // The model text carries padding and a line end on purpose, since the name must come back
    // without them.
    sysfs.add("8:1", "pci0000:00/ata1/host0/block/sda", "sda1", false, "  Samsung SSD 870  \n");
    sysfs.add("259:0", "pci0000:00/nvme/nvme0/nvme0n1", "", false, "WD Blue SN570 1TB\t\n");
    sysfs.add("8:17", "pci0000:00/usb1/1-1/host6/block/sdb", "sdb1", false, "Portable SSD\n");
    sysfs.add("8:33", "pci0000:00/ata2/host1/block/sdc", "sdc1", true, "Card Reader\n");
    sysfs.add("7:0", "virtual/block/loop0", "", false, "Image\n");
    // The model is left out here, in contrast to the blank one on 8:49; both must give no name.
    sysfs.add("254:0", "pci0000:00/virtio1/block/vda", "vda1", false);
    sysfs.add("8:49", "pci0000:00/ata3/host2/block/sdd", "", false, " \n");

    struct Case {
        unsigned major, minor;
        std::optional<QString> name;
    };
    const Case cases[] = {
        {8, 1, "Samsung SSD 870"},     // a partition names its disk's model, trimmed
        {259, 0, "WD Blue SN570 1TB"}, // a whole disk
        {8, 17, std::nullopt},         // on USB
        {8, 33, std::nullopt},         // removable
        {7, 0, std::nullopt},          // a disk image
        {254, 0, std::nullopt},        // no model
        {8, 49, std::nullopt},         // a blank model
        {0, 42, std::nullopt},         // no block device (tmpfs, overlay)
    };
    // The last case, 0:42, was never added, so the lookup has to cope with a number the tree does
    // not know.
    for (const Case& c : cases)
        EXPECT_EQ(internalDiskName(makedev(c.major, c.minor), sysfs.root()), c.name) << c.major << ':' << c.minor;
}

} // namespace
} // namespace tarnwick
