/*
 * Checks the administrator key against a stored slow password hash and keeps a shortcut for the
 * key that last passed. verify() first compares a keyed digest with the remembered one and runs
 * the slow hash only when they differ; a success then replaces the remembered digest. The digest's
 * key is random and drawn once per object, so a remembered digest is of no use to another object.
 * hashFromStdin() is the separate path that makes the stored hash.
 */
#include "admin_key.h"

#include <cstdio>
#include <iostream>
#include <sodium.h>
#include <stdexcept>

namespace tonikey::service {

AdminKey::AdminKey(std::string passwordHash) : hash_(std::move(passwordHash)) {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium failed to start");
    // A hash read from a file usually ends in a newline, which is not part of it.
    while (!hash_.empty() && (hash_.back() == '\n' || hash_.back() == '\r' || hash_.back() == ' '))
        hash_.pop_back();
    // An empty hash is accepted and means that no key is configured; verify() then refuses every
    // key.
    if (!hash_.empty() && hash_.rfind("$argon2", 0) != 0)
        throw std::runtime_error("the administrator key hash is not a libsodium password hash");
    randombytes_buf(salt_.data(), salt_.size());
}

AdminKey::Digest AdminKey::digest(std::string_view key) const {
    Digest d{};
    crypto_generichash(d.data(), d.size(), reinterpret_cast<const unsigned char *>(key.data()),
                       key.size(), salt_.data(), salt_.size());
    return d;
}

bool AdminKey::verify(std::string_view key) {
    if (hash_.empty() || key.empty() || key.size() > 1024)
        return false;
    const Digest d = digest(key);
    {
        std::lock_guard lock(mutex_);
        if (accepted_ && sodium_memcmp(accepted_->data(), d.data(), d.size()) == 0)
            return true;
    }
    const std::string copy(key);
    // The mutex is not held during the slow hash, so callers with the remembered key do not wait
    // for it.
    if (crypto_pwhash_str_verify(hash_.c_str(), copy.c_str(), copy.size()) != 0)
        return false;
    std::lock_guard lock(mutex_);
    accepted_ = d;
    return true;
}

int AdminKey::hashFromStdin() {
    if (sodium_init() < 0)
        return 1;
    std::string key;
    std::getline(std::cin, key);
    if (key.empty()) {
        std::fprintf(stderr, "hash-key: give the key on standard input\n");
        return 2;
    }
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, key.c_str(), key.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        std::fprintf(stderr, "hash-key: out of memory\n");
        return 1;
    }
    sodium_memzero(key.data(), key.size());
    std::printf("%s\n", out);
    return 0;
}

} // namespace tonikey::service
