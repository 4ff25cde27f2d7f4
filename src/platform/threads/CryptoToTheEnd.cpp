/*
 * Initialises OpenSSL with its own exit handler left out.
 */
#include "platform/threads/CryptoToTheEnd.h"

#include <openssl/crypto.h>

namespace tarnwick {

void keepCryptoToTheEnd() { (void)OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr); }

} // namespace tarnwick
