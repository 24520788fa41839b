#pragma once
// Fingerprints and token encodings: SHA-256 (FIPS 180-4), lowercase hex,
// a comparison whose running time does not depend on where two texts
// differ, URL-safe Base64 without filler (RFC 4648 section 5) and standard
// Base64 (RFC 4648 section 4) for pictures kept as text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <sodium/crypto_hash_sha256.h>

using Sha256Digest = std::array<std::uint8_t, 32>;

// Running state of one SHA-256 digest. Feed bytes with update() in any
// pieces; finish() pads, returns the digest and starts the state afresh.
class Sha256 {
public:
    Sha256();
    void update(const void* bytes, std::size_t length);
    void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
    Sha256Digest finish();

private:
    crypto_hash_sha256_state state_;
};

// SHA-256 of a whole byte string.
Sha256Digest sha256(std::string_view bytes);

// Lowercase hexadecimal text, high nibble first (64 characters for a digest).
std::string toHex(const Sha256Digest& digest);
std::string toHex(const void* bytes, std::size_t length);

// Equal texts; false at once when the lengths differ, otherwise every byte
// pair is looked at whatever the position of the first difference.
bool constantTimeEquals(std::string_view a, std::string_view b);

// URL-safe Base64 ("-" and "_"), no "=" filler: 1 byte -> 2 characters,
// 2 bytes -> 3 characters.
std::string base64UrlEncode(const void* bytes, std::size_t length);
inline std::string base64UrlEncode(std::string_view bytes) { return base64UrlEncode(bytes.data(), bytes.size()); }

// Standard Base64 ("+" and "/") with the last group filled up with "=".
std::string base64Encode(const void* bytes, std::size_t length);
inline std::string base64Encode(std::string_view bytes) { return base64Encode(bytes.data(), bytes.size()); }

// Standard Base64 to bytes. Decoding stops at the first "=" or at the first
// character outside the alphabet (white space and line breaks included); a
// trailing group of 2 characters gives 1 byte, of 3 gives 2, of 1 nothing.
std::string base64Decode(std::string_view text);
