/*
 * Pins the byte-level steps that turn a packed EXR block back into samples: inflating or expanding
 * runs, undoing the predictor and the interleave, and widening halves to floats. The run-length
 * tests build their expected bytes with unpredictAndInterleave(), so they rest on the predictor
 * test holding. Refusals are read as message text through failure(), and the tests with oversized
 * claims also bound the memory used on the way.
 */
#include "media/formats/ExrCodecs.h"
#include "media/images/ExrError.h"

#include "support/ExrFiles.h"
#include "support/PeakMemory.h"

#include <half.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace tarnwick::EXR {
namespace {

using namespace test::exr;

// Yields an empty string when nothing is thrown, so a comparison with a message also fails if the
// input was accepted. Other exception types pass through to the test.
QString failure(const std::function<void()>& run)
{
    try {
        run();
    } catch (const EXRError& error) {
        return error.message();
    }
    return {};
}

TEST(ExrCodecs, HalvesBecomeTheirExactFloats)
{
    EXPECT_EQ(halfToFloat(0x3C00), 1.0F);
    EXPECT_EQ(halfToFloat(0xC000), -2.0F);
    EXPECT_EQ(halfToFloat(0x0001), std::ldexp(1.0F, -24));
    EXPECT_EQ(halfToFloat(0x03FF), 1023 * std::ldexp(1.0F, -24));
    EXPECT_EQ(halfToFloat(0x7BFF), 65504.0F);
    EXPECT_EQ(halfToFloat(0x7C00), INFINITY);
    EXPECT_EQ(halfToFloat(0xFC00), -INFINITY);
    // −0.0 == 0.0, so equality alone would not notice a lost sign.
    EXPECT_TRUE(std::signbit(halfToFloat(0x8000)));
    EXPECT_EQ(halfToFloat(0x8000), 0.0F);
    // Every one of the 65,536 halves, NaN payloads included, bit for bit
    // as the OpenEXR library's own half type widens it.
    for (std::uint32_t bits = 0; bits <= 0xffff; ++bits) {
        half reference;
        reference.setBits(static_cast<unsigned short>(bits));
        // Compared as bits, since a NaN never equals itself as a float.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(halfToFloat(static_cast<std::uint16_t>(bits))),
                  std::bit_cast<std::uint32_t>(static_cast<float>(reference)))
            << std::hex << bits;
    }
}

TEST(ExrCodecs, ThePredictorIsUndoneAndTheHalvesInterleaved)
{
    // Each byte adds the one before it, less 128: 01 81 81 81 becomes 01 02 03 04. The first half,
    // 01 02, then fills the even places and 03 04 the odd ones.
    EXPECT_EQ(unpredictAndInterleave(QByteArray("\x01\x81\x81\x81", 4)), QByteArray("\x01\x03\x02\x04", 4));
    EXPECT_EQ(unpredictAndInterleave(QByteArray("\x01\x81\x81", 3)), QByteArray("\x01\x03\x02", 3));
    EXPECT_EQ(unpredictAndInterleave({}), QByteArray());
    const QByteArray samples("\x10\x3c\x00\xc0\xff\x7b\x01\x00\x42", 9);
    EXPECT_EQ(unpredictAndInterleave(predicted(samples)), samples);
}

TEST(ExrCodecs, RunsAndLiteralsExpand)
{
    // A count n ≥ 0 repeats the next byte n + 1 times; a negative one copies −n literal bytes.
    EXPECT_EQ(decodeRLE(QByteArray("\x02\x41", 2), 3), unpredictAndInterleave("AAA"));
    EXPECT_EQ(decodeRLE(QByteArray("\xfe\x10\x20", 3), 2), unpredictAndInterleave(QByteArray("\x10\x20", 2)));
    // 0x80 is −128 as a signed count, the longest literal; it has no positive twin in a signed
    // byte, so it must be widened before it is negated.
    QByteArray longLiteral(1, '\x80');
    longLiteral += QByteArray(128, 'x');
    EXPECT_EQ(decodeRLE(longLiteral, 128), unpredictAndInterleave(QByteArray(128, 'x')));
}

TEST(ExrCodecs, DamagedRunsAreRefused)
{
    EXPECT_EQ(failure([] { decodeRLE(QByteArray("\xfd\x10\x20", 3), 3); }), "Damaged EXR: rle");
    EXPECT_EQ(failure([] { decodeRLE(QByteArray("\x02", 1), 3); }), "Damaged EXR: rle");
    EXPECT_EQ(failure([] { decodeRLE(QByteArray("\x02\x41", 2), 4); }),
              QStringLiteral("Damaged EXR: rle length 3 \u2260 4"));
    EXPECT_EQ(failure([] { decodeRLE(QByteArray("\x02\x41\x02\x41", 4), 4); }),
              QStringLiteral("Damaged EXR: rle length 6 \u2260 4"));
}

TEST(ExrCodecs, InflatingGivesExactlyTheSizeAskedFor)
{
    const QByteArray raw = QByteArray("tarnwick pictures ").repeated(100);
    EXPECT_EQ(zlibInflate(deflated(raw), std::uint64_t(raw.size())), raw);
    EXPECT_EQ(failure([&] { zlibInflate(deflated(raw), std::uint64_t(raw.size()) + 5); }),
              QStringLiteral("Damaged EXR: zlib length 1800 \u2260 1805"));
    EXPECT_EQ(failure([] { zlibInflate(QByteArray("\x78\x9c", 2), 0); }), "Damaged EXR: zlib");
    EXPECT_EQ(failure([] { zlibInflate(QByteArray("\x78\x9c\xff\xff\xff\xff", 6), 10); }), "Damaged EXR: zlib");
}

TEST(ExrCodecs, AStreamThatInflatesFarBeyondItsSizeStopsThere)
{
    // Packed before the measurement starts, so the growth counts the inflating alone.
    const QByteArray bomb = deflated(QByteArray(256 << 20, '\0'));
    const test::PeakMemory memory;
    EXPECT_EQ(zlibInflate(bomb, 4096), QByteArray(4096, '\0'));
    if (memory.works()) {
        EXPECT_LT(memory.growth(), 32 << 20);
    }
}

TEST(ExrCodecs, ASizeNoInputCouldReachIsRefusedBeforeAllocating)
{
    const test::PeakMemory memory;
    EXPECT_EQ(failure([] { zlibInflate(deflated("small"), std::uint64_t{1} << 40); }), "Damaged EXR: zlib");
    EXPECT_FALSE(failure([] { decodeRLE(QByteArray("\x7f\x00", 2), std::uint64_t{1} << 40); }).isEmpty());
    if (memory.works()) {
        EXPECT_LT(memory.growth(), 32 << 20);
    }
}

} // namespace
} // namespace tarnwick::EXR
