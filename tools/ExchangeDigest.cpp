/*
 * Computes and checks the MD5 digest that signs an exchange, using OpenSSL for the hash and for a
 * comparison whose time does not depend on the content.
 */
#include "tools/ExchangeDigest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

#include "platform/foundation/Hex.h"

namespace appserver {

std::string exchangeDigest(int balance, const std::string& key, const std::string& salt) {
  const std::string input = std::to_string(balance) + key + salt;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // A failed digest, or one that is not 16 bytes long, throws instead of returning a text that
  // could never match.
  if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr) != 1 || length != 16) {
    throw std::runtime_error("MD5 is not available");
  }
  return platform::hexText(std::span(digest, length));
}

bool verifyExchangeDigest(const std::optional<std::string>& verifyCode, int balance, const std::string& key,
                          const std::string& salt) {
  if (!verifyCode) return false;
  const std::string expected = exchangeDigest(balance, key, salt);
  // The length check comes first because CRYPTO_memcmp reads expected.size() bytes from both
  // texts. The comparison is byte for byte, so an uppercase hex code does not match.
  return verifyCode->size() == expected.size() &&
         CRYPTO_memcmp(verifyCode->data(), expected.data(), expected.size()) == 0;
}

}  // namespace appserver
