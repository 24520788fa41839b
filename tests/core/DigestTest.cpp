#include <gtest/gtest.h>

#include <string>

#include "core/Digest.hpp"

namespace {

TEST(Digest, Sha256StandardVectors) {
    struct Case {
        std::string message;
        const char* hex;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // 55 bytes fit their padding in one block, 56 and 64 need two.
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.size());
        EXPECT_EQ(toHex(sha256(c.message)), c.hex);
    }
}

TEST(Digest, Sha256InPiecesEqualsOneCall) {
    std::string message;
    for (int i = 0; i < 1280; ++i) message.push_back(char(i & 0xFF));
    const std::string want = "d414b085826eb06778483ba35564dc849e643359f69ed9747878ba6e54985bed";
    ASSERT_EQ(toHex(sha256(message)), want);
    for (std::size_t piece : {1u, 63u, 64u, 65u}) {
        Sha256 h;
        for (std::size_t at = 0; at < message.size(); at += piece)
            h.update(message.data() + at, std::min(piece, message.size() - at));
        EXPECT_EQ(toHex(h.finish()), want) << "pieces of " << piece;
    }
    // finish() starts the state afresh.
    Sha256 h;
    h.update("xyz");
    h.finish();
    h.update("abc");
    EXPECT_EQ(toHex(h.finish()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Digest, ToHexIsLowercaseHighNibbleFirst) {
    const unsigned char bytes[] = {0x00, 0x0f, 0xf0, 0xab, 0xff};
    EXPECT_EQ(toHex(bytes, sizeof bytes), "000ff0abff");
    EXPECT_EQ(toHex(sha256("")).size(), 64u);
}

TEST(Digest, ConstantTimeEquals) {
    EXPECT_TRUE(constantTimeEquals("", ""));
    EXPECT_TRUE(constantTimeEquals("state-123", "state-123"));
    EXPECT_FALSE(constantTimeEquals("ab", "abc"));
    EXPECT_FALSE(constantTimeEquals("abc", "ab"));
    EXPECT_FALSE(constantTimeEquals("abcdef", "abcdeg")); // last byte only
    EXPECT_FALSE(constantTimeEquals("Xbcdef", "abcdef")); // first byte only
    EXPECT_FALSE(constantTimeEquals(std::string("a\0b", 3), std::string("a\0c", 3)));
}

TEST(Digest, Base64UrlEncode) {
    struct Case {
        std::string bytes;
        const char* want;
    };
    const Case cases[] = {
        {"", ""},
        {"\xFB", "-w"},
        {"\xFB\xFF", "-_8"},
        {"\xFB\xFF\xBF", "-_-_"},
        {"f", "Zg"},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) EXPECT_EQ(base64UrlEncode(c.bytes), c.want);
    // Token lengths of the sign-in and usage ids.
    EXPECT_EQ(base64UrlEncode(std::string(48, '\x5a')).size(), 64u);
    EXPECT_EQ(base64UrlEncode(std::string(24, '\x5a')).size(), 32u);
    EXPECT_EQ(base64UrlEncode(std::string(16, '\x5a')).size(), 22u);
}

TEST(Digest, PkceChallengeOfRfc7636Example) {
    const std::string verifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
    const Sha256Digest d = sha256(verifier);
    const std::string challenge = base64UrlEncode(d.data(), d.size());
    EXPECT_EQ(challenge, "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    EXPECT_EQ(challenge.size(), 43u);
}

TEST(Digest, Base64StandardRfc4648Vectors) {
    struct Case {
        const char* bytes;
        const char* text;
    };
    const Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},     {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(base64Encode(std::string(c.bytes)), c.text);
        EXPECT_EQ(base64Decode(c.text), c.bytes);
    }
    EXPECT_EQ(base64Encode(std::string("\xFB\xFF\xBF", 3)), "+/+/");
    EXPECT_EQ(base64Decode("+/+/"), std::string("\xFB\xFF\xBF", 3));
}

TEST(Digest, Base64DecodeStopsAtFillerOrOutsideCharacter) {
    EXPECT_EQ(base64Decode("TWFu"), "Man");
    EXPECT_EQ(base64Decode("TWE="), "Ma");
    EXPECT_EQ(base64Decode("TW\nFu"), "M");       // a line break ends the text
    EXPECT_EQ(base64Decode("TWFu=TWFu"), "Man");  // so does the first "="
    EXPECT_EQ(base64Decode("TWFuT"), "Man");      // a single left-over character gives nothing
    EXPECT_EQ(base64Decode("-_8"), "");           // URL-safe characters are outside the alphabet
    EXPECT_EQ(base64Decode(""), "");
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(char(i));
    EXPECT_EQ(base64Decode(base64Encode(all)), all);
}

} // namespace
