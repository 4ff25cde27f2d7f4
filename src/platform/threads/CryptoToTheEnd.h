#pragma once

namespace tarnwick {

// Keeps OpenSSL's state until the process is gone. By default OpenSSL frees
// it from an exit handler, and a thread that used it and ends after that
// handler (a pool's thread, joined as the pools are torn down at exit) runs
// OpenSSL's per-thread clean-up on what was freed, and crashes. Whatever
// starts OpenSSL first decides, so the program's main calls this first
// thing, before any thread or library can. Main thread, once.
void keepCryptoToTheEnd();

} // namespace tarnwick
