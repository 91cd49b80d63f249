#pragma once

// The administrator key is known to the service only as a libsodium password hash (Argon2id, as
// made by `tonikey-service hash-key`). A key that verified once is remembered as a keyed BLAKE2b
// digest, so that the dashboard's refreshes do not each pay for the slow hash.

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tonikey::service {

class AdminKey {
public:
    explicit AdminKey(std::string passwordHash);
    bool configured() const { return !hash_.empty(); }
    bool verify(std::string_view key);

    // Reads a key from standard input and prints its hash for the configuration.
    static int hashFromStdin();

private:
    using Digest = std::array<unsigned char, 32>;
    Digest digest(std::string_view key) const;

    std::string hash_;
    std::array<unsigned char, 32> salt_{};
    std::mutex mutex_;
    std::optional<Digest> accepted_;
};

} // namespace tonikey::service
