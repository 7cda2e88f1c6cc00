// The secret module: libsodium behind platform/secret/secret_module.h.
#include <sodium.h>

#include <cstring>

#include "platform/secret/secret_module.h"
#include "platform/system/module_loader.h"

namespace platform::secret {
namespace {

static_assert(kKeyBytes == crypto_secretbox_KEYBYTES);
static_assert(kNonceBytes == crypto_secretbox_NONCEBYTES);
static_assert(kMacBytes == crypto_secretbox_MACBYTES);

constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

bool Init() { return sodium_init() >= 0; }

void Keygen(unsigned char key[kKeyBytes]) { crypto_secretbox_keygen(key); }

void Random(void* buf, std::size_t size) { randombytes_buf(buf, size); }

void Seal(unsigned char* box, const unsigned char* plain, std::size_t plainLen, const unsigned char* nonce,
          const unsigned char* key) {
  crypto_secretbox_easy(box, plain, plainLen, nonce, key);
}

bool Open(unsigned char* plain, const unsigned char* box, std::size_t boxLen, const unsigned char* nonce,
          const unsigned char* key) {
  return crypto_secretbox_open_easy(plain, box, boxLen, nonce, key) == 0;
}

std::string ToBase64(const unsigned char* bytes, std::size_t size) {
  std::string text(sodium_base64_encoded_len(size, kVariant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes, size, kVariant);
  text.resize(std::strlen(text.c_str()));
  return text;
}

bool FromBase64(const char* text, std::size_t size, unsigned char* out, std::size_t outSize, std::size_t* outLen) {
  // Without an end pointer the decoder fails unless it takes every character.
  return sodium_base642bin(out, outSize, text, size, nullptr, outLen, nullptr, kVariant) == 0;
}

const SecretModule kTable{&Init, &Keygen, &Random, &Seal, &Open, &ToBase64, &FromBase64};

}  // namespace
}  // namespace platform::secret

TAVEK_MODULE_ENTRY(secret, platform::secret::kTable)
