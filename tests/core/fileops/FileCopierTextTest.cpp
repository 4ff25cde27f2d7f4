/*
 * Pins the exact wording that copying and moving show to the user: the progress line, the text for
 * a failed operation and the text for an original that could not be deleted. The functions are
 * called directly with plain values, so no files are touched.
 */
#include "core/fileops/FileCopier.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace tarnwick;

namespace {

// The rate is bytes done over elapsed seconds, and the time left is the remaining bytes over that
// rate: 5 MB in 2 s gives 2.5 MB/s, and the other 15 MB take 6 s. Half a second of elapsed time or
// zero bytes done gives the amounts alone, and a finished copy drops the time left. Rounding shows
// at the edges: 59.5 s reads as 60 s, and 90 s as 2 min. Units are decimal.
TEST(FileCopierTextTest, ProgressLineAddsRateAndTimeLeftOnceThereIsSomethingToGoBy)
{
    const struct {
        qint64 done;
        qint64 total;
        double elapsed;
        const char* expected;
    } cases[] = {
        {5'000'000, 20'000'000, 2.0, "5 MB of 20 MB · 2.5 MB/s · 6 s left"},
        {5'000'000, 20'000'000, 0.5, "5 MB of 20 MB"},
        {0, 20'000'000, 10.0, "0 B of 20 MB"},
        {20'000'000, 20'000'000, 2.0, "20 MB of 20 MB · 10 MB/s"},
        {1'000'000, 60'500'000, 1.0, "1 MB of 60.5 MB · 1 MB/s · 60 s left"},
        {1'000'000, 91'000'000, 1.0, "1 MB of 91 MB · 1 MB/s · 2 min left"},
        {1'000'000, 3'000'000, 3.0, "1 MB of 3 MB · 333.3 KB/s · 6 s left"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(FileCopier::progressText(test.done, test.total, test.elapsed), test.expected)
            << test.done << " of " << test.total << " after " << test.elapsed;
}

// EACCES and EPERM share one text and differ in the system's own description in parentheses. The
// flag picks "moved" or "copied" where the sentence has such a verb. EIO stands for codes without
// a special text, which get the system's description in a general sentence. The error must also
// keep its number for callers that branch on it.
TEST(FileCopierTextTest, FailureTextFollowsTheErrorNumber)
{
    const struct {
        int code;
        bool moving;
        const char* expected;
    } cases[] = {
        {EACCES, true,
         "“Plan.key” can't be moved: the destination or the item itself is not accessible "
         "(Permission denied). The original is untouched. Check permissions in the file properties "
         "(a locked or read-only item or folder cannot be moved) and try again."},
        {EPERM, false,
         "“Plan.key” can't be copied: the destination or the item itself is not accessible "
         "(Operation not permitted). The original is untouched. Check permissions in the file "
         "properties (a locked or read-only item or folder cannot be moved) and try again."},
        {EFBIG, false,
         "“Plan.key” is too large for the destination disk (a FAT32 disk holds files up to 4 GB). "
         "The original is untouched. Use a disk formatted as exFAT or ext4, or split the file."},
        {EROFS, true,
         "The destination disk is read-only, so “Plan.key” can't be written there. The original is "
         "untouched. Choose another disk or make this one writable."},
        {ENAMETOOLONG, false,
         "The name “Plan.key” is too long for the destination disk. Shorten it and try again; the "
         "original is untouched."},
        {EIO, true,
         "“Plan.key” can't be moved: Input/output error. The original is untouched; nothing was left "
         "half-copied. Check the destination and try again."},
    };
    for (const auto& test : cases) {
        const PosixError error = FileCopier::posixError(test.code, "Plan.key", test.moving);
        EXPECT_EQ(error.code(), test.code);
        EXPECT_EQ(error.message(), test.expected) << test.code;
    }
}

// The reason arrives as finished text and is placed in the parentheses; with false as the last
// argument the closing hint is about permissions.
TEST(FileCopierTextTest, OriginalStaysEndsWithTheHintThatFits)
{
    EXPECT_EQ(FileCopier::OriginalStays("Taxes", "Permission denied", false).message(),
              "“Taxes” was copied to the destination and checked, but the original couldn't be "
              "deleted (Permission denied). Both copies are intact. Check its permissions in the "
              "file properties and delete it.");
}

} // namespace
