/*
 * Checks the lossless WebP encoder, mainly by sending generated pictures through encodeLossless
 * and comparing what libwebp decodes, word for word. Other tests read the container and the
 * bitstream's fields directly, as a round trip can't show a needless bit or a wrong flag. The last
 * ones call the prefix code steps on their own: counts become lengths, lengths become canonical
 * codes or run-length tokens. Pixels are 32-bit words of straight alpha, red, green and blue from
 * the top byte down, and the random sources have fixed seeds, so a failure can be repeated.
 */
#include "media/webp/PrefixCodes.h"
#include "media/webp/WebPEncoder.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>

#include <webp/decode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace tarnwick {
namespace {

using WebPEncoder::EncodeError;
using WebPEncoder::Token;

// A named test picture; words holds width × height pixels row by row from the top, and the name
// appears in failure messages.
struct Picture {
    const char* name;
    int width;
    int height;
    std::vector<quint32> words;
};

// The words as a conforming decoder gives them back, straight alpha.
std::vector<quint32> decoded(const QByteArray& file, int width, int height)
{
    int decodedWidth = 0, decodedHeight = 0;
    uint8_t* bgra = WebPDecodeBGRA(reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()),
                                   &decodedWidth, &decodedHeight);
    // Failing to decode gives an empty list, as do unexpected sides below, so either shows up as a
    // mismatch with the picture's words.
    if (!bgra)
        return {};
    std::vector<quint32> words;
    if (decodedWidth == width && decodedHeight == height)
        for (int index = 0; index < width * height; ++index)
            words.push_back(qFromLittleEndian<quint32>(bgra + index * 4));
    // The buffer belongs to libwebp and has to be freed by it, after the words are copied out and
    // also when the sides were wrong.
    WebPFree(bgra);
    return words;
}

std::vector<quint32> wordsOf(const QImage& image)
{
    // Fixes the layout that the cast below relies on: one 32-bit word a pixel, not premultiplied.
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<quint32> words;
    for (int y = 0; y < straight.height(); ++y) {
        // Rows are fetched one at a time through constScanLine, so the result doesn't depend on
        // how the image lays out its rows.
        const auto* row = reinterpret_cast<const quint32*>(straight.constScanLine(y));
        words.insert(words.end(), row, row + straight.width());
    }
    return words;
}

// Random colours, a fifth of them fully transparent yet coloured.
Picture randomRGBA(int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    Picture picture{"random RGBA", width, height, {}};
    for (int index = 0; index < width * height; ++index) {
        const quint32 colour = random.generate() & 0x00ffffff;
        const quint32 alpha = random.bounded(5) == 0 ? 0 : random.bounded(256);
        // Tests the alpha itself, as bounded(256) can also give 0. Setting the lowest bit of red,
        // green and blue keeps a transparent pixel from being plain 0, so an encoder that drops
        // hidden colour is caught.
        picture.words.push_back(alpha << 24 | colour | (alpha == 0 ? 0x010101 : 0));
    }
    return picture;
}

Picture gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient ramp(0, 0, width, height);
    ramp.setColorAt(0, QColor(10, 200, 40, 255));
    ramp.setColorAt(0.5, QColor(250, 30, 90, 128));
    ramp.setColorAt(1, QColor(20, 20, 230, 255));
    // Source mode replaces the pixels. The default would blend the half-transparent ramp with the
    // image's memory, which isn't initialised.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), ramp);
    painter.end();
    return {"gradient", width, height, wordsOf(image)};
}

// Smooth shading with grain, as a photograph has.
Picture photoLike(int width, int height)
{
    QRandomGenerator random(11);
    Picture picture{"photo-like", width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto shade = [&](double phase) {
                // The wave stays within 128 ± 90 and the grain adds −6 to 6, so values run from
                // about 32 to 224 and don't flatten out at the ends.
                const double value = 128 + 90 * std::sin(x * 0.031 + phase) * std::cos(y * 0.017 - phase);
                return quint32(std::clamp(int(value) + int(random.bounded(13)) - 6, 0, 255));
            };
            picture.words.push_back(0xff000000u | shade(0) << 16 | shade(1.3) << 8 | shade(2.1));
        }
    return picture;
}

// Blocks of many textures, so that every prediction mode wins somewhere:
// noise of a few levels (ties in every comparison), ramps in each
// direction, stripes, checks and full noise; the picture's last column
// and row of blocks are clipped.
Picture mosaic()
{
    QRandomGenerator random(13);
    // 519 × 261: sixteen whole blocks and 7 pixels across, eight whole blocks and 5 pixels down.
    const int width = 16 * 32 + 7, height = 8 * 32 + 5;
    Picture picture{"mosaic", width, height, std::vector<quint32>(std::size_t(width) * std::size_t(height))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Picks the texture for a block of 32 × 32: column 2 in row 1 gives (2 + 3) mod 8 = 5.
            // The step of 3 between rows puts different textures above and beside one another.
            const int kind = (x / 32 + 3 * (y / 32)) % 8;
            auto level = [&](int range) { return quint32(random.bounded(range)); };
            quint32 a = 255, r = 0, g = 0, b = 0;
            switch (kind) {
            case 0: r = level(3), g = level(3), b = level(3), a = 254 + level(2); break;
            case 1: r = quint32(x * 3) & 0xff, g = quint32(x * 5) & 0xff, b = 200 + level(2); break;
            case 2: r = quint32(y * 7) & 0xff, g = quint32(y) & 0xff, b = quint32(y * 2) & 0xff; break;
            // x − y may be negative; the conversion to unsigned wraps, and the mask then keeps a
            // value of 0 to 255.
            case 3: r = g = quint32((x + y) * 4) & 0xff, b = quint32(x - y) & 0xff; break;
            case 4: r = g = b = ((x ^ y) & 1) ? 250 : 5; break;
            case 5: r = quint32(x * y) & 0xff, g = level(256), b = quint32(255 - x) & 0xff, a = level(256); break;
            case 6: r = 128 + level(5), g = 128 - level(5), b = 128 + level(9), a = 128 + level(3); break;
            default: r = quint32(x - 2 * y) & 0xff, g = quint32(2 * x + y) & 0xff, b = level(2) * 255; break;
            }
            // The channels must be below 256 here, or they would spill into their neighbours; the
            // masks and ranges above see to it.
            picture.words[std::size_t(y) * std::size_t(width) + std::size_t(x)] = a << 24 | r << 16 | g << 8 | b;
        }
    return picture;
}

// Blocks that the two averaging predictors a mosaic never calls for
// predict exactly: in checks of 32 × 32, each word after subtract green is
// Average2(L, T) or Average2(Average2(L, TR), T) of its neighbours, from a
// first row and column of noise.
Picture averaged()
{
    const int width = 4 * 32, height = 3 * 32;
    QRandomGenerator random(17);
    // Averages the four bytes at once, rounding down: the shared bits plus half of the differing
    // ones. For 0xff and 0x01 that is 0x01 + 0x7f = 0x80. The mask drops the bit that the shift
    // carries over from the next higher byte.
    auto average2 = [](quint32 a, quint32 b) { return (a & b) + (((a ^ b) >> 1) & 0x7f7f7f7fu); };
    std::vector<quint32> greenless(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            // The first row and column lack a left or top neighbour, so they are filled with noise
            // from which the rest is derived.
            if (x == 0 || y == 0) {
                greenless[at] = random.generate();
                continue;
            }
            const quint32 left = greenless[at - 1], top = greenless[at - std::size_t(width)];
            // In the last column this index lands on the first word of the current row, which is
            // already set. The lossless format takes its top-right neighbour there in the same
            // way.
            const quint32 topRight = greenless[at - std::size_t(width) + 1];
            greenless[at] = (x / 32 + y / 32) % 2 ? average2(average2(left, topRight), top) : average2(left, top);
        }
    Picture picture{"averaged", width, height, {}};
    for (const quint32 word : greenless) {
        // Undoes subtract green: adding green back modulo 256 means that the encoder's own
        // subtraction arrives at the greenless word again.
        const quint32 green = (word >> 8) & 0xff;
        const quint32 red = (((word >> 16) & 0xff) + green) & 0xff, blue = ((word & 0xff) + green) & 0xff;
        picture.words.push_back((word & 0xff00ff00u) | red << 16 | blue);
    }
    return picture;
}

Picture renderedText()
{
    QImage image(240, 60, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const int font = QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // An ASSERT can't be used in a function that returns a value, so a missing font is recorded
    // and the drawing goes on.
    EXPECT_GE(font, 0) << "fonts-dejavu-core";
    QPainter painter(&image);
    painter.setFont(QFont(QFontDatabase::applicationFontFamilies(font).value(0), 22));
    painter.setPen(QColor(20, 30, 160));
    painter.drawText(image.rect(), Qt::AlignCenter, "Tarnwick — façade 42");
    // Painting has to be finished before the pixels are read.
    painter.end();
    return {"rendered text", image.width(), image.height(), wordsOf(image)};
}

// Gives the reason for which encodeLossless refuses. The words are counted apart from the sides,
// so that a caller can claim a size the data doesn't have.
EncodeError::Reason failure(int width, int height, size_t words)
{
    const std::vector<quint32> pixels(words, 0xff808080);
    try {
        WebPEncoder::encodeLossless(width, height, pixels);
    } catch (const EncodeError& error) {
        return error.reason();
    }
    ADD_FAILURE() << width << "x" << height << " encoded";
    return EncodeError::Reason::failed;
}

// Fields of the bitstream, least significant bit first.
class BitReader {
public:
    // Starts at the first bit of the bytes given, so callers cut off the container's header first.
    explicit BitReader(QByteArray bytes) : bytes_(std::move(bytes)) {}
    quint32 read(int count)
    {
        quint32 value = 0;
        // Bit n of the stream is bit n mod 8 of byte n ÷ 8, and the first bit read becomes the
        // lowest of the value. The position carries on between calls, so fields must be read in
        // stream order and within the data.
        for (int bit = 0; bit < count; ++bit, ++position_)
            value |= quint32((uchar(bytes_.at(position_ / 8)) >> (position_ % 8)) & 1) << bit;
        return value;
    }
    int position() const { return position_; }

private:
    QByteArray bytes_;
    int position_ = 0;
};

TEST(WebPLosslessTest, EveryPictureDecodesToExactlyItsWords)
{
    const Picture pictures[] = {
        {"1x1 opaque", 1, 1, {0xff336699}},
        randomRGBA(67, 45, 1),
        randomRGBA(33, 97, 2),
        randomRGBA(300, 3, 3),
        gradient(130, 70),
        photoLike(200, 150),
        renderedText(),
        mosaic(),
        averaged(),
    };
    for (const Picture& picture : pictures) {
        // The encoder is free to choose its transforms; just the decoded words are compared,
        // hidden colours under alpha 0 included.
        const QByteArray file = WebPEncoder::encodeLossless(picture.width, picture.height, picture.words);
        EXPECT_EQ(decoded(file, picture.width, picture.height), picture.words) << picture.name;
    }
}

TEST(WebPLosslessTest, TheAlphaFlagSaysWhetherAnyPixelIsBelowOpaque)
{
    const struct {
        quint32 corner;
        quint32 flag;
    } table[] = {{0xffffffff, 0}, {0xff000000, 0}, {0xfeffffff, 1}, {0x00ffffff, 1}};
    for (const auto& row : table) {
        std::vector<quint32> words(40 * 40, 0xff204060);
        // The last pixel alone differs, so a search for alpha that stops early would give the
        // wrong flag.
        words.back() = row.corner;
        const QByteArray file = WebPEncoder::encodeLossless(40, 40, words);
        // The bitstream starts after 20 bytes: RIFF, the file's length, WEBP, VP8L and the chunk's
        // length, 4 bytes apiece.
        BitReader bits(file.mid(20));
        bits.read(8);  // the signature, then the sides
        bits.read(14);
        bits.read(14);
        EXPECT_EQ(bits.read(1), row.flag) << std::hex << row.corner;
        // libwebp's own reading of the flag is compared too, so the test doesn't rest on the bit
        // position alone.
        WebPBitstreamFeatures features;
        ASSERT_EQ(WebPGetFeatures(reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()), &features),
                  VP8_STATUS_OK);
        EXPECT_EQ(features.has_alpha, int(row.flag)) << std::hex << row.corner;
        EXPECT_EQ(decoded(file, 40, 40), words) << std::hex << row.corner;
    }
}

TEST(WebPLosslessTest, OnePixelKeepsModeZeroAndSimpleCodesAndTakesNoBits)
{
    const QByteArray file = WebPEncoder::encodeLossless(1, 1, std::vector<quint32>{0xff336699});
    // Subtract green makes red 0x33 − 0x66 and blue 0x99 − 0x66; the
    // prediction 0xff000000 leaves alpha 0.
    const quint32 zeroSymbol[] = {1, 0, 0, 0};
    // Pairs of width and value in stream order: the signature, both sides less one, no alpha,
    // version 0. Then come two transforms, subtract green (2) and the predictor (0), whose block
    // size field 3 means 2^(3 + 2) = 32 pixels. The last bit says that the predictor image has no
    // colour cache.
    std::vector<std::pair<int, quint32>> expected = {{8, 0x2f}, {14, 0}, {14, 0}, {1, 0}, {3, 0}, {1, 1}, {2, 2},
                                                     {1, 1},    {2, 0},  {3, 3},  {1, 0}};
    for (int code = 0; code < 5; ++code)  // the predictor image: mode 0, then no pixel bits
        for (quint32 bit : zeroSymbol)
            expected.push_back({1, bit});
    // No further transform, no colour cache, and one set of codes for the whole picture.
    expected.insert(expected.end(), {{1, 0}, {1, 0}, {1, 0}});
    // Green, red and blue in the order the format stores their codes. Red is 0x33 − 0x66 = −0x33,
    // which is 0xcd modulo 256. The symbols don't fit in 1 bit, so the 8-bit form is used.
    for (quint32 symbol : {0x66u, 0xcdu, 0x33u})
        expected.insert(expected.end(), {{1, 1}, {1, 0}, {1, 1}, {8, symbol}});
    // The alpha and distance codes, which have nothing to tell apart here.
    for (int code = 0; code < 2; ++code)
        for (quint32 bit : zeroSymbol)
            expected.push_back({1, bit});

    // 20 bytes of header, 15 of bitstream and 1 to make the chunk even.
    ASSERT_EQ(file.size(), 20 + 16);
    EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 16), 15u) << "the bitstream unpadded";
    BitReader bits(file.mid(20));
    for (std::size_t field = 0; field < expected.size(); ++field)
        EXPECT_EQ(bits.read(expected[field].first), expected[field].second) << "field " << field;
    // The fields add up to 50 + 20 + 3 + 33 + 8 = 114 bits. A code with one symbol needs no bits
    // for it, so the pixel adds none.
    EXPECT_EQ(bits.position(), 114) << "the pixel takes no bits";
    // 114 bits leave 6 unused in the fifteenth byte, and the padding byte adds 8.
    EXPECT_EQ(bits.read(6 + 8), 0u) << "zero padding";
}

TEST(WebPLosslessTest, TheRiffChunkStatesTheUnpaddedLengthAndPadsToEven)
{
    bool sawOdd = false, sawEven = false;
    // Random pictures of growing width give bitstreams of varying length, so that odd and even
    // chunks both turn up.
    for (int width = 1; width <= 12; ++width) {
        const Picture picture = randomRGBA(width, 5, quint32(width));
        const QByteArray file = WebPEncoder::encodeLossless(width, 5, picture.words);
        ASSERT_TRUE(file.startsWith("RIFF"));
        EXPECT_EQ(file.mid(8, 8), "WEBPVP8L");
        EXPECT_EQ(file.size() % 2, 0);
        // RIFF's own length leaves out its tag and the length field, 8 bytes, but counts the
        // padding.
        EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 4), quint32(file.size() - 8));
        const quint32 chunk = qFromLittleEndian<quint32>(file.constData() + 16);
        if (chunk % 2) {
            sawOdd = true;
            EXPECT_EQ(quint32(file.size()), 20 + chunk + 1);
            EXPECT_EQ(file.back(), '\0');
        } else {
            sawEven = true;
            EXPECT_EQ(quint32(file.size()), 20 + chunk);
        }
        EXPECT_EQ(decoded(file, width, 5), picture.words) << width;
    }
    // Guards the test itself: if the lengths were all of one parity, one of the branches above
    // would have checked nothing.
    EXPECT_TRUE(sawOdd && sawEven);
}

TEST(WebPLosslessTest, SidesUpTo16384AreTakenAndOthersRefused)
{
    std::vector<quint32> widest(16384);
    // Multiplying by a large odd number scatters the colours along the row, and the OR keeps the
    // pixels opaque whatever the product's upper bits are.
    for (std::size_t index = 0; index < widest.size(); ++index)
        widest[index] = 0xff000000u | quint32(index * 2654435761u >> 8);
    const QByteArray file = WebPEncoder::encodeLossless(16384, 1, widest);
    EXPECT_EQ(decoded(file, 16384, 1), widest);
    EXPECT_THROW(WebPEncoder::encodeLossy(16384, 1, widest, 0.8), EncodeError) << "the lossy limit is one less";

    EXPECT_EQ(failure(16385, 1, 16385), EncodeError::Reason::tooLarge);
    EXPECT_EQ(failure(1, 16385, 16385), EncodeError::Reason::tooLarge);
    EXPECT_EQ(failure(0, 5, 0), EncodeError::Reason::empty);
    EXPECT_EQ(failure(5, 0, 0), EncodeError::Reason::empty);
    // One word short of 10 × 10; a picture that is too short is refused just like one with a word
    // too many.
    EXPECT_EQ(failure(10, 10, 99), EncodeError::Reason::empty);
    EXPECT_EQ(failure(1, 1, 2), EncodeError::Reason::empty);
    // Claimed sizes are checked against the words before anything is made.
    EXPECT_EQ(failure(16384, 16384, 1), EncodeError::Reason::empty);
    // The product of the two negative sides is 7 and matches the number of words, so comparing
    // counts isn't enough: the signs must be checked too.
    EXPECT_EQ(failure(-1, -7, 7), EncodeError::Reason::empty);
    // 65536 × 65536 is 2^32, which would wrap to 0 in 32 bits and match the empty list. The sides
    // are also too large, yet the reason is empty, so the count has to be judged before the limit.
    EXPECT_EQ(failure(65536, 65536, 0), EncodeError::Reason::empty);
}

TEST(WebPLosslessTest, SkewedCountsAreFlattenedToTheLengthLimit)
{
    // Fibonacci counts make a Huffman tree as deep as there are symbols.
    std::vector<std::uint64_t> counts(280, 0);
    std::uint64_t a = 1, b = 1;
    for (std::size_t symbol = 0; symbol < 30; ++symbol) {
        // The 30 used symbols lie nine apart, from 0 to 261, with unused ones between them that
        // must get no code.
        counts[symbol * 9] = a;
        // exchange stores a + b in b, worked out with the old a, and returns the old b: 1, 1
        // becomes 1, 2 and then 2, 3.
        a = std::exchange(b, a + b);
    }
    // The format allows 15 bits for the codes of the pixels and 7 for the code that packs their
    // lengths.
    for (const int limit : {15, 7}) {
        const std::vector<std::uint8_t> lengths = WebPEncoder::codeLengths(counts, limit);
        double kraft = 0;
        int longest = 0;
        for (std::size_t symbol = 0; symbol < counts.size(); ++symbol) {
            EXPECT_EQ(lengths[symbol] > 0, counts[symbol] > 0) << symbol;
            if (lengths[symbol]) {
                // The Kraft sum: a code of n bits takes up 2^−n of the space. A total of 1 means
                // that no bit pattern is left over or used twice. Powers of two this size add up
                // exactly in a double.
                kraft += std::ldexp(1.0, -lengths[symbol]);
                longest = std::max(longest, int(lengths[symbol]));
            }
        }
        EXPECT_LE(longest, limit);
        EXPECT_GT(longest, limit / 2) << "flattened only as far as needed, not to equal counts";
        EXPECT_DOUBLE_EQ(kraft, 1.0) << "a complete code";
        // Symbol 29 × 9 = 261 has the largest count and symbol 0 one of the smallest.
        EXPECT_LE(lengths[29 * 9], lengths[0]) << "the most frequent is never longer";
    }
    // Unlimited, the same counts would need 29 bits.
    EXPECT_EQ(WebPEncoder::codeLengths(counts, 64)[0], 29);
    std::vector<std::uint64_t> lone(40, 0);
    lone[3] = 7;
    // A single used symbol still gets length 1, since 0 would mark it as unused.
    EXPECT_EQ(WebPEncoder::codeLengths(lone, 15)[3], 1);
}

TEST(WebPLosslessTest, APictureWhoseCodeMustBeFlattenedStillDecodes)
{
    // One row is predicted from the left whatever the mode, so the green
    // residuals are the steps between neighbours: 19 step sizes counted
    // 1, 1, 2, 3, 5 … 4181 times, which unlimited would need 18 bits.
    std::vector<int> steps;
    std::uint64_t a = 1, b = 1;
    // Puts in a copies of the step size × 3, so the sizes run from 3 to 57 and stay distinct
    // modulo 256.
    for (int size = 1; size <= 19; ++size) {
        steps.insert(steps.end(), a, size * 3);
        a = std::exchange(b, a + b);
    }
    // Mixes the step sizes, which would otherwise lie in long runs of equal steps.
    std::shuffle(steps.begin(), steps.end(), std::mt19937(4));
    std::vector<quint32> words;
    quint32 grey = 0;
    for (int step : steps) {
        // The grey wraps at 256, but residuals are taken modulo 256 as well, so a step keeps its
        // value across the wrap.
        grey = (grey + quint32(step)) & 0xff;
        // Grey, so subtract green leaves red and blue 0.
        words.push_back(0xff000000u | grey << 16 | grey << 8 | grey);
    }
    const int width = int(words.size());
    // The counts add up to 10945, which fits in one row; a further step size or two would soon
    // pass the limit.
    ASSERT_LE(width, 16384);
    const QByteArray file = WebPEncoder::encodeLossless(width, 1, words);
    EXPECT_EQ(decoded(file, width, 1), words);
}

TEST(WebPLosslessTest, CanonicalCodesAreReversedForTheWriter)
{
    // Shorter codes come first and equal lengths follow symbol order: symbol 1 gets 0, symbol 0
    // gets 10, then symbols 2 and 4 get 110 and 111. Symbol 3 has length 0 and so no code.
    const std::vector<std::uint8_t> lengths{2, 1, 3, 0, 3};
    // Canonical 10, 0, 110 and 111, sent first bit lowest.
    EXPECT_EQ(WebPEncoder::canonicalCodes(lengths), (std::vector<std::uint16_t>{0b01, 0b0, 0b011, 0, 0b111}));
}

TEST(WebPLosslessTest, CodeLengthsBecomeRunLengthTokens)
{
    auto literal = [](int symbol) { return Token{symbol, std::nullopt}; };
    // Symbol 16 repeats the previous non-zero length 3 to 6 times, 17 stands for 3 to 10 zeros and
    // 18 for 11 to 138. The extra value is the count less the smallest one, so run(16, 3, 2) means
    // six repeats.
    auto run = [](int symbol, int value, int bits) { return Token{symbol, Token::Extra{value, bits}}; };
    auto repeated = [](std::size_t count, std::uint8_t length) { return std::vector<std::uint8_t>(count, length); };
    auto then = [](std::vector<std::uint8_t> first, const std::vector<std::uint8_t>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    // 42 runs of six cover 252 lengths and a run of four the rest of the 256. No literal is
    // needed, as the previous length counts as 8 at the start.
    std::vector<Token> allEight(42, run(16, 3, 2));
    allEight.push_back(run(16, 1, 2));
    // A 7 differs from the starting 8, so it is written out once: 1 + 252 + 3 = 256.
    std::vector<Token> allSeven{literal(7)};
    allSeven.insert(allSeven.end(), 42, run(16, 3, 2));
    allSeven.push_back(run(16, 0, 2));
    // The rows sit on the edges of the run lengths: 10 and 11 zeros change the symbol, and 139
    // leave one zero over after the longest run, too few for another. In the last row the first 6
    // leaves two more, also too few for a run, while the three after the zeros are repeats.
    const struct {
        const char* name;
        std::vector<std::uint8_t> lengths;
        std::vector<Token> tokens;
    } table[] = {
        {"all 8, as the previous length starts", repeated(256, 8), allEight},
        {"all 7", repeated(256, 7), allSeven},
        {"two 8s", repeated(2, 8), {literal(8), literal(8)}},
        {"three 8s", repeated(3, 8), {run(16, 0, 2)}},
        {"two 5s", repeated(2, 5), {literal(5), literal(5)}},
        {"four 5s", repeated(4, 5), {literal(5), run(16, 0, 2)}},
        {"two zeros", repeated(2, 0), {literal(0), literal(0)}},
        {"3 zeros", repeated(3, 0), {run(17, 0, 3)}},
        {"10 zeros", repeated(10, 0), {run(17, 7, 3)}},
        {"11 zeros", repeated(11, 0), {run(18, 0, 7)}},
        {"139 zeros", repeated(139, 0), {run(18, 127, 7), literal(0)}},
        {"141 zeros", repeated(141, 0), {run(18, 127, 7), run(17, 0, 3)}},
        {"zeros keep the previous length", then(then(repeated(3, 6), repeated(4, 0)), repeated(3, 6)),
         {literal(6), literal(6), literal(6), run(17, 1, 3), run(16, 0, 2)}},
    };
    for (const auto& row : table)
        EXPECT_EQ(WebPEncoder::lengthTokens(row.lengths), row.tokens) << row.name;
}

} // namespace
} // namespace tarnwick
