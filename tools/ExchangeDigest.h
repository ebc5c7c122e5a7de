#pragma once
#include <optional>
#include <string>

namespace appserver {

// The digest the app signs an exchange with: the lowercase hexadecimal MD5 of the balance
// the app holds (decimal, "-" when negative), the one-time key and the shared salt, run
// together with no separator. The server computes it from the balance it holds, so an
// exchange goes through only when both sides agree on the balance and the key.
std::string exchangeDigest(int balance, const std::string& key, const std::string& salt);

// Whether `verifyCode` is the digest of `balance`, `key` and `salt`. Compares in time that
// does not depend on where the texts differ.
bool verifyExchangeDigest(const std::optional<std::string>& verifyCode, int balance, const std::string& key,
                          const std::string& salt);

}  // namespace appserver
