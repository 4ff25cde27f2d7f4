/*
 * Runs a message of any length through one digest engine, which engineFor picks when the Hasher is
 * made. The block-wise engines pass input through Blocks, which hands full blocks to the engine's
 * take and holds back the rest, so how a caller splits the message does not change the digest.
 * Their finish pads by calling update again, which changes the running state for good. OpenSsl
 * leaves buffering and padding to the library.
 */
#include "files/checksum/ChecksumHasher.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace tarnwick::Checksum {

class Hasher::Engine {
public:
    virtual ~Engine() = default;
    virtual void update(const unsigned char* bytes, std::size_t size) = 0;
    virtual QByteArray finish() = 0;
};

namespace {

// The bytes of a message gathered into the fixed blocks a block-wise digest takes.
template <std::size_t Block>
class Blocks {
public:
    // Once add returns, filled_ is below Block, so no full block is left waiting. With Block 64,
    // 60 bytes held and 100 coming in, 4 complete the held block, 64 go to take straight from the
    // input and 32 stay.
    template <typename Take>
    void add(const unsigned char* bytes, std::size_t size, Take take)
    {
        if (filled_ > 0) {
            const std::size_t part = std::min(size, Block - filled_);
            std::memcpy(pending_.data() + filled_, bytes, part);
            filled_ += part;
            bytes += part;
            size -= part;
            if (filled_ < Block)
                return;
            take(pending_.data());
            filled_ = 0;
        }
        for (; size >= Block; bytes += Block, size -= Block)
            take(bytes);
        std::memcpy(pending_.data(), bytes, size);
        filled_ = size;
    }
    std::size_t filled() const { return filled_; }

private:
    std::array<unsigned char, Block> pending_{};
    std::size_t filled_ = 0;
};

// RFC 1319.
class Md2 final : public Hasher::Engine {
public:
    void update(const unsigned char* bytes, std::size_t size) override
    {
        blocks_.add(bytes, size, [this](const unsigned char* block) { take(block); });
    }

    QByteArray finish() override
    {
        // Adds 1 to 16 bytes, each holding the number added: 13 bytes held get three bytes of 3,
        // an empty buffer a whole block of 16s. Either way nothing stays pending.
        const std::size_t padding = 16 - blocks_.filled();
        const std::array<unsigned char, 16> pad = [&] {
            std::array<unsigned char, 16> made{};
            made.fill(static_cast<unsigned char>(padding));
            return made;
        }();
        update(pad.data(), padding);
        // The checksum is final only once the padding has been taken. It goes to compress
        // directly, since take would also fold it into sum_.
        const std::array<unsigned char, 16> sum = sum_;
        compress(sum.data());
        return QByteArray(reinterpret_cast<const char*>(state_.data()), 16);
    }

private:
    static constexpr std::array<unsigned char, 256> kPi{
        41,  46,  67,  201, 162, 216, 124, 1,   61,  54,  84,  161, 236, 240, 6,   19,  98,  167, 5,   243,
        192, 199, 115, 140, 152, 147, 43,  217, 188, 76,  130, 202, 30,  155, 87,  60,  253, 212, 224, 22,
        103, 66,  111, 24,  138, 23,  229, 18,  190, 78,  196, 214, 218, 158, 222, 73,  160, 251, 245, 142,
        187, 47,  238, 122, 169, 104, 121, 145, 21,  178, 7,   63,  148, 194, 16,  137, 11,  34,  95,  33,
        128, 127, 93,  154, 90,  144, 50,  39,  53,  62,  204, 231, 191, 247, 151, 3,   255, 25,  48,  179,
        72,  165, 181, 209, 215, 94,  146, 42,  172, 86,  170, 198, 79,  184, 56,  210, 150, 164, 125, 182,
        118, 252, 107, 226, 156, 116, 4,   241, 69,  157, 112, 89,  100, 113, 135, 32,  134, 91,  207, 101,
        230, 45,  168, 2,   27,  96,  37,  173, 174, 176, 185, 246, 28,  70,  97,  105, 52,  64,  126, 15,
        85,  71,  163, 35,  221, 81,  175, 58,  195, 92,  249, 206, 186, 197, 234, 38,  44,  83,  13,  110,
        133, 40,  132, 9,   211, 223, 205, 244, 65,  129, 77,  82,  106, 220, 55,  200, 108, 193, 171, 250,
        36,  225, 123, 8,   12,  189, 177, 74,  120, 136, 149, 139, 227, 99,  232, 109, 233, 203, 213, 254,
        59,  0,   29,  57,  242, 239, 183, 14,  102, 88,  208, 228, 166, 119, 114, 248, 235, 117, 75,  10,
        49,  68,  80,  180, 143, 237, 31,  26,  219, 153, 141, 51,  159, 17,  131, 20,
    };

    // Each new checksum byte helps pick the table entry for the next, and the first uses byte 15
    // left by the previous block, so the order of blocks counts.
    void take(const unsigned char* block)
    {
        unsigned char last = sum_[15];
        for (std::size_t j = 0; j < 16; ++j)
            last = sum_[j] ^= kPi[block[j] ^ last];
        compress(block);
    }

    // Bytes 0 to 15 of state_ carry the digest from block to block; the other 32 are rebuilt from
    // them and the block before the mixing changes anything.
    void compress(const unsigned char* block)
    {
        for (std::size_t j = 0; j < 16; ++j) {
            state_[16 + j] = block[j];
            state_[32 + j] = static_cast<unsigned char>(state_[16 + j] ^ state_[j]);
        }
        unsigned t = 0;
        for (unsigned round = 0; round < 18; ++round) {
            for (unsigned char& byte : state_)
                t = byte ^= kPi[t];
            // t runs on from byte to byte and into the next round, and the mask keeps it inside
            // the 256 entries: 250 in round 17 gives 267, which becomes 11.
            t = (t + round) & 0xff;
        }
    }

    Blocks<16> blocks_;
    std::array<unsigned char, 48> state_{};
    std::array<unsigned char, 16> sum_{};
};

// RFC 1320.
class Md4 final : public Hasher::Engine {
public:
    void update(const unsigned char* bytes, std::size_t size) override
    {
        length_ += size;
        blocks_.add(bytes, size, [this](const unsigned char* block) { take(block); });
    }

    QByteArray finish() override
    {
        // Taken before the padding, because update adds the padding to length_ as well.
        const std::uint64_t bits = length_ * 8;
        std::array<unsigned char, 72> tail{};
        tail[0] = 0x80;
        // This count includes the 0x80 byte and leaves 8 bytes of a block for the length. With 3
        // bytes held it is 53, and 3 + 53 + 8 = 64; with 56 held it is 64, so the tail uses all
        // its 72 bytes and ends a second block.
        const std::size_t zeros = (blocks_.filled() < 56 ? 56 : 120) - blocks_.filled();
        for (std::size_t i = 0; i < 8; ++i)
            tail[zeros + i] = static_cast<unsigned char>(bits >> (8 * i));
        update(tail.data(), zeros + 8);
        QByteArray out(16, Qt::Uninitialized);
        for (std::size_t word = 0; word < 4; ++word)
            for (std::size_t i = 0; i < 4; ++i)
                out[qsizetype(word * 4 + i)] = char(state_[word] >> (8 * i));
        return out;
    }

private:
    static std::uint32_t rotate(std::uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

    void take(const unsigned char* block)
    {
        std::uint32_t x[16];
        // The bytes 1, 2, 3, 4 read as 0x04030201. Each is widened before its shift, so that << 24
        // cannot overflow a signed int.
        for (std::size_t i = 0; i < 16; ++i)
            x[i] = std::uint32_t(block[4 * i]) | std::uint32_t(block[4 * i + 1]) << 8
                   | std::uint32_t(block[4 * i + 2]) << 16 | std::uint32_t(block[4 * i + 3]) << 24;
        std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
        const auto f = [](std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (~x & z); };
        const auto g = [](std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (x & z) | (y & z); };
        const auto h = [](std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; };
        static constexpr int kShift1[4]{3, 7, 11, 19};
        static constexpr int kShift2[4]{3, 5, 9, 13};
        static constexpr int kShift3[4]{3, 9, 11, 15};
        static constexpr int kOrder2[16]{0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
        static constexpr int kOrder3[16]{0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
        // Each operation works on the words a, b, c, d turned one place on.
        const auto turn = [&](std::uint32_t next) {
            // The argument was computed from the old words before the call; this order of moves
            // copies each word before it is overwritten.
            a = d;
            d = c;
            c = b;
            b = next;
        };
        for (int i = 0; i < 16; ++i)
            turn(rotate(a + f(b, c, d) + x[i], kShift1[i % 4]));
        for (int i = 0; i < 16; ++i)
            turn(rotate(a + g(b, c, d) + x[kOrder2[i]] + 0x5a827999u, kShift2[i % 4]));
        for (int i = 0; i < 16; ++i)
            turn(rotate(a + h(b, c, d) + x[kOrder3[i]] + 0x6ed9eba1u, kShift3[i % 4]));
        // 48 turns are a multiple of four, so each name is back at the state word it started from.
        // Adding, modulo 2^32, chains this block to those before it.
        state_[0] += a;
        state_[1] += b;
        state_[2] += c;
        state_[3] += d;
    }

    Blocks<64> blocks_;
    std::uint64_t length_ = 0;
    std::array<std::uint32_t, 4> state_{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
};

class OpenSsl final : public Hasher::Engine {
public:
    explicit OpenSsl(const EVP_MD* type) : context_(EVP_MD_CTX_new())
    {
        if (!context_ || EVP_DigestInit_ex(context_, type, nullptr) != 1)
            throw std::runtime_error("the digest could not be started");
    }
    ~OpenSsl() override { EVP_MD_CTX_free(context_); }
    OpenSsl(const OpenSsl&) = delete;
    OpenSsl& operator=(const OpenSsl&) = delete;

    void update(const unsigned char* bytes, std::size_t size) override
    {
        EVP_DigestUpdate(context_, bytes, size);
    }

    QByteArray finish() override
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(context_, digest, &length);
        return QByteArray(reinterpret_cast<const char*>(digest), int(length));
    }

private:
    EVP_MD_CTX* context_;
};

// The switch has no default, so a compiler can warn of an unhandled Algorithm; reaching
// Q_UNREACHABLE with another value is undefined behaviour.
std::unique_ptr<Hasher::Engine> engineFor(Algorithm algorithm)
{
    switch (algorithm) {
    case Algorithm::md2: return std::make_unique<Md2>();
    case Algorithm::md4: return std::make_unique<Md4>();
    case Algorithm::md5: return std::make_unique<OpenSsl>(EVP_md5());
    case Algorithm::sha1: return std::make_unique<OpenSsl>(EVP_sha1());
    case Algorithm::sha224: return std::make_unique<OpenSsl>(EVP_sha224());
    case Algorithm::sha256: return std::make_unique<OpenSsl>(EVP_sha256());
    case Algorithm::sha384: return std::make_unique<OpenSsl>(EVP_sha384());
    case Algorithm::sha512: return std::make_unique<OpenSsl>(EVP_sha512());
    }
    Q_UNREACHABLE();
}

} // namespace

Hasher::Hasher(Algorithm algorithm) : engine_(engineFor(algorithm)) {}

// Defaulted here, where Engine is complete, because unique_ptr needs the whole type to delete it.
Hasher::~Hasher() = default;

void Hasher::update(const unsigned char* bytes, std::size_t size) { engine_->update(bytes, size); }

QByteArray Hasher::finish() { return engine_->finish(); }

} // namespace tarnwick::Checksum
