// What the secret module (platform/secret/module/, libtavek-secret.so)
// provides: libsodium's secretbox and its base64 form, which only a stored
// password needs. The first password read or protected loads it, so a start
// with no stored password never maps libsodium.
#pragma once

#include <cstddef>
#include <string>

namespace platform::secret {

constexpr std::size_t kKeyBytes = 32;    // crypto_secretbox_KEYBYTES
constexpr std::size_t kNonceBytes = 24;  // crypto_secretbox_NONCEBYTES
constexpr std::size_t kMacBytes = 16;    // crypto_secretbox_MACBYTES

struct SecretModule {
  // sodium_init; false when the library cannot be used.
  bool (*init)();
  void (*keygen)(unsigned char key[kKeyBytes]);
  void (*random)(void* buf, std::size_t size);
  // box = MAC and cipher text of plain under nonce and key (plainLen + kMacBytes bytes).
  void (*seal)(unsigned char* box, const unsigned char* plain, std::size_t plainLen, const unsigned char* nonce,
               const unsigned char* key);
  // plain = the text of box (boxLen - kMacBytes bytes); false when box is damaged or of another key.
  bool (*open)(unsigned char* plain, const unsigned char* box, std::size_t boxLen, const unsigned char* nonce,
               const unsigned char* key);
  // URL-safe base64 without padding.
  std::string (*toBase64)(const unsigned char* bytes, std::size_t size);
  // false unless every character of text decodes; out gets the bytes.
  bool (*fromBase64)(const char* text, std::size_t size, unsigned char* out, std::size_t outSize,
                     std::size_t* outLen);
};

// The module, loaded on the first call; nullptr when it is not installed.
const SecretModule* TheSecretModule();

}  // namespace platform::secret
