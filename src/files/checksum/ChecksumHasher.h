#pragma once

#include "files/checksum/Checksum.h"

#include <QByteArray>

#include <cstddef>
#include <memory>

namespace tarnwick::Checksum {

// A running digest of one algorithm: bytes go in a run at a time, the digest
// comes out once. MD5 and the SHA family are OpenSSL's; MD2 and MD4, which
// OpenSSL's default provider no longer offers, are computed here. Not
// copyable; one thread at a time.
class Hasher {
public:
    explicit Hasher(Algorithm algorithm);
    ~Hasher();
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;

    void update(const unsigned char* bytes, std::size_t size);
    // The raw digest (16, 20, 28, 32, 48 or 64 bytes); the hasher is spent.
    QByteArray finish();

    class Engine;

private:
    std::unique_ptr<Engine> engine_;
};

} // namespace tarnwick::Checksum
