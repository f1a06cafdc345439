// Signed documents: keys made at test time, envelopes tampered in every way the opener
// must refuse, and crafted signatures that only a strict Ed25519 verifier refuses.
#include <gtest/gtest.h>
#include <sodium.h>

#include "patchcore/sign/signed.h"

namespace {

using namespace patchcore;

// Escapes newlines besides quotes and backslashes; other control characters pass through raw, so
// payloads must not contain them.
std::string json_text(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

std::string base64(const std::string& bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  // The encoder ends its output with a zero that the length macro counts, and a std::string would
  // keep it as a character. For 64 bytes the size drops from 89 to 88.
  out.resize(out.size() - 1);
  return out;
}

class PatchSigned : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_GE(sodium_init(), 0);
    crypto_sign_keypair(pk_, sk_);
    std::copy(std::begin(pk_), std::end(pk_), key_.bytes.begin());
  }
  std::string signature(const std::string& payload) {
    std::string sig(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), sk_);
    return sig;
  }
  // Signs the payload as given and escapes it only for transport, so tests can change the escaping
  // afterwards without touching the signed text.
  std::string envelope(const std::string& payload) {
    return "{\"payload\": " + json_text(payload) + ", \"sig\": \"" + base64(signature(payload)) + "\"}";
  }
  UpdateErrorKind refusal(const std::string& document) {
    auto r = sign::open_signed<Latest>(document, key_);
    // 255 stands for a document that opened. An accepted document then fails the comparison with
    // the expected kind, and error() is not called on a success.
    return r.ok() ? static_cast<UpdateErrorKind>(255) : r.error().kind();
  }

  unsigned char pk_[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk_[crypto_sign_SECRETKEYBYTES];
  sign::VerifyingKey key_;
  const std::string latest_ = R"({"cliver": 7, "version": "1.4.2", "date": "d", "manifest": "manifests/7.json"})";
};

TEST_F(PatchSigned, OpensAGoodDocumentInBothFormsWithExtraMembersAndTrailingBlanks) {
  const std::string sig = base64(signature(latest_));
  // The three forms are an object, a two-element array with the payload first, and an object with
  // an unknown member, the signature ahead of the payload and blanks after the end.
  for (const std::string& doc :
       {envelope(latest_), std::string("[").append(json_text(latest_)) + ", \"" + sig + "\"]",
        "{\"kid\": {\"a\": [1]}, \"sig\": \"" + sig + "\", \"payload\": " + json_text(latest_) + "}\n  \r\n"}) {
    auto r = sign::open_signed<Latest>(doc, key_);
    ASSERT_TRUE(r.ok()) << doc << "\n" << r.error().debug();
    EXPECT_EQ(r->cliver, 7u);
  }
}

TEST_F(PatchSigned, SignatureCoversTheUnescapedPayloadText) {
  const std::string payload = "{\"cliver\": 7, \"version\": \"1.4.2\", \"date\": \"a/b\", \"manifest\": \"manifests/7.json\"}";
  std::string doc = envelope(payload);
  // JSON allows a slash to be written with a backslash before it, so the document gains one byte
  // while the unescaped payload stays what was signed.
  doc.replace(doc.find("a/b"), 3, "a\\/b");  // other escapes, same text
  EXPECT_TRUE(sign::open_signed<Latest>(doc, key_).ok());
}

TEST_F(PatchSigned, PayloadUnescapedInsideTheDocumentKeepsEveryByte) {
  // The payload is unescaped over its own quoted bytes; escapes of every width, between
  // plain runs, put the text ever further behind where it is read. The payload's own
  // escapes must reach its reader exactly as they were signed.
  const std::string payload =
      R"({"cliver": 7, "version": "1.4.2", "date": "a/b\n\"c\u00e9d\ud83d\ude00e\\", "manifest": "manifests/7.json"})";
  std::string doc = envelope(payload);
  doc.replace(doc.find("a/b"), 3, "a\\/b");
  // The envelope doubles the payload's backslashes, hence the two in the search text. One letter
  // becomes a six-byte escape, which unescapes back to the same letter.
  doc.replace(doc.find("c\\\\u00e9"), 1, "\\u0063");
  doc.replace(doc.find("manifests/7"), 1, "\\u006d");
  auto r = sign::open_signed<Latest>(doc, key_);
  ASSERT_TRUE(r.ok()) << doc << "\n" << r.error().debug();
  // The literal is split after each run of hex escapes because the next letters, d and e, are hex
  // digits themselves and would be read as part of the escape.
  EXPECT_EQ(r->date, "a/b\n\"c\xC3\xA9" "d\xF0\x9F\x98\x80" "e\\");
  EXPECT_EQ(r->manifest, "manifests/7.json");
}

TEST_F(PatchSigned, EveryEnvelopeOrSignatureFaultIsBadSignature) {
  const std::string sig = signature(latest_);
  const std::string good = base64(sig);
  const std::string p = json_text(latest_);
  std::string url_safe = good;
  // These two characters exist only in the URL-safe alphabet, which the decoder must not accept in
  // place of plus and slash.
  url_safe[0] = '-';
  url_safe[1] = '_';
  std::string leftover = good;
  // 86 characters carry 516 bits for a 512-bit signature, so the last one before the padding has
  // four spare bits. 'A' turns into 'B', which sets one of them; flipping the low bit of 'A' would
  // give '@', outside the alphabet, and test something else.
  leftover[85] = static_cast<char>(leftover[85] == 'A' ? 'B' : leftover[85] ^ 1);  // bits that must be zero
  // The signature cases vary its length, padding, alphabet and spare bits; the later ones keep the
  // good signature and break the signed text or the envelope around it. Each must end in the same
  // kind, even an HTML error page that is no envelope at all.
  const std::string cases[] = {
      "{\"payload\": " + p + ", \"sig\": \"" + base64(sig.substr(0, 63)) + "\"}",
      "{\"payload\": " + p + ", \"sig\": \"" + base64(sig + "x") + "\"}",
      "{\"payload\": " + p + ", \"sig\": \"" + good.substr(0, 86) + "\"}",
      "{\"payload\": " + p + ", \"sig\": \"" + good.substr(0, 40) + "\\n" + good.substr(40) + "\"}",
      "{\"payload\": " + p + ", \"sig\": \"" + url_safe + "\"}",
      "{\"payload\": " + p + ", \"sig\": \"" + leftover + "\"}",
      "{\"payload\": " + json_text(latest_ + " ") + ", \"sig\": \"" + good + "\"}",
      "{\"payload\": " + p + ", \"payload\": " + p + ", \"sig\": \"" + good + "\"}",
      "{\"payload\": " + latest_ + ", \"sig\": \"" + good + "\"}",
      "[" + p + "]",
      "{\"payload\": " + p + ", \"sig\": \"" + good + "\"} x",
      "\xEF\xBB\xBF{\"payload\": " + p + ", \"sig\": \"" + good + "\"}",
      "<html>502 Bad Gateway</html>",
  };
  for (const std::string& doc : cases) EXPECT_EQ(refusal(doc), UpdateErrorKind::BadSignature) << doc;
  EXPECT_TRUE(good.ends_with("==")) << "a 64-byte signature is 88 characters ending in ==";
}

TEST_F(PatchSigned, AnotherKeysSignatureIsRefused) {
  unsigned char other_pk[crypto_sign_PUBLICKEYBYTES], other_sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(other_pk, other_sk);
  // Only the verifying key changes; the envelope is still signed with sk_, so the document itself
  // is sound and the key alone causes the refusal.
  std::copy(std::begin(other_pk), std::end(other_pk), key_.bytes.begin());
  EXPECT_EQ(refusal(envelope(latest_)), UpdateErrorKind::BadSignature);
}

// s + L satisfies the verification equation as well as s: only a check that s is below
// the group order refuses it.
TEST_F(PatchSigned, NonCanonicalScalarIsRefused) {
  static const unsigned char order[32] = {0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7,
                                          0xa2, 0xde, 0xf9, 0xde, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10};
  std::string sig = signature(latest_);
  unsigned carry = 0;
  // The scalar s is the second half of the signature, least significant byte first, so the
  // addition runs upwards and hands each carry on. A byte 0x20 plus 0xed gives 0x10d: 0x0d is
  // stored and 1 carried.
  for (int i = 0; i < 32; ++i) {
    const unsigned sum = static_cast<unsigned char>(sig[32 + i]) + order[i] + carry;
    sig[32 + i] = static_cast<char>(sum & 0xff);
    carry = sum >> 8;
  }
  // s is below the order, so its top byte is at most 0x10 and the top sum at most 0x21. A carry
  // here would mean that the result no longer fits in 32 bytes.
  ASSERT_EQ(carry, 0u);
  EXPECT_EQ(refusal("{\"payload\": " + json_text(latest_) + ", \"sig\": \"" + base64(sig) + "\"}"),
            UpdateErrorKind::BadSignature);
}

// With the neutral point as key and as R, and s = 0, the equation holds for any message;
// only the small-order checks refuse it.
TEST_F(PatchSigned, SmallOrderKeyAndPointAreRefused) {
  sign::VerifyingKey identity;
  identity.bytes[0] = 1;
  std::string sig(64, '\0');
  sig[0] = 1;
  // The key is filled in by hand because parse_key_text refuses it, as checked below; the opener
  // has to refuse it by itself too.
  auto r = sign::open_signed<Latest>("{\"payload\": " + json_text(latest_) + ", \"sig\": \"" + base64(sig) + "\"}", identity);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind(), UpdateErrorKind::BadSignature);
  EXPECT_FALSE(sign::parse_key_text("01" + std::string(62, '0')).ok()) << "such a key is never built";
}

TEST_F(PatchSigned, SignedPayloadThatIsNotTheRecordIsOtherWithTheReadersMessage) {
  const std::string payload = R"({"version": "1.0.0", "date": "d", "manifest": "m"})";
  auto r = sign::open_signed<Latest>(envelope(payload), key_);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind(), UpdateErrorKind::Other);
  // The payload is 50 characters long, so a missing member is noticed at the closing brace. The
  // bad version below is reported at column 30, the closing quote of its text, before the absent
  // date and manifest matter.
  EXPECT_EQ(r.error().display(), "payload assinado invalido: missing field `cliver` at line 1 column 50");
  auto bad_version = sign::open_signed<Latest>(envelope(R"({"cliver": 1, "version": "1.2"})"), key_);
  EXPECT_EQ(bad_version.error().display(), "payload assinado invalido: versao invalida: 1.2 at line 1 column 30");
}

TEST(PatchKeyText, BuildsTheKeyOrNamesTheFault) {
  unsigned char pk[32], sk[64];
  crypto_sign_keypair(pk, sk);
  std::string hex;
  for (unsigned char b : pk) {
    static const char d[] = "0123456789abcdef";
    hex += d[b >> 4];
    hex += d[b & 15];
  }
  // Comments, blank lines, surrounding spaces and carriage returns are skipped, and the first line
  // left is the key. Text after it has no effect.
  auto key = sign::parse_key_text("# the update key\r\n\r\n  " + hex + "  \r\nignored\r\n");
  ASSERT_TRUE(key.ok());
  EXPECT_TRUE(std::equal(std::begin(pk), std::end(pk), key->bytes.begin()));
  // Dropping one digit leaves an odd count, which is a hex fault; dropping two leaves 31 whole
  // bytes, which is a length fault. The last text has the right length and good digits, so only
  // the check of the key itself can refuse it.
  const std::pair<std::string, std::string> faults[] = {
      {"# only a comment\n", "patch-signing.pub sem chave"},
      {hex.substr(1), "patch-signing.pub: hex invalido"},
      {"zz" + hex.substr(2), "patch-signing.pub: hex invalido"},
      {hex.substr(2), "patch-signing.pub: a chave deve ter 32 bytes"},
      {"0200000000000000000000000000000000000000000000000000000000000000", "patch-signing.pub: chave publica invalida"},
  };
  for (const auto& [text, message] : faults) {
    auto k = sign::parse_key_text(text);
    ASSERT_FALSE(k.ok()) << text;
    EXPECT_TRUE(k.error().display().starts_with(message)) << k.error().display();
  }
  // The build's own key is valid.
  EXPECT_TRUE(sign::parse_key_text(sign::built_in_key_text()).ok());
}

TEST(PatchBase64, StrictStandardAlphabet) {
  std::string out;
  EXPECT_TRUE(sign::decode_base64("TWFu", out));
  EXPECT_EQ(out, "Man");
  EXPECT_TRUE(sign::decode_base64("TWE=", out));
  EXPECT_EQ(out, "Ma");
  EXPECT_TRUE(sign::decode_base64("+/8=", out));
  // In "TWF=" the last letter has a spare bit set, where "TWE=" has none. The others miss or
  // misplace padding, go on after it, or use a character outside the standard alphabet.
  for (const char* bad : {"TWE", "TW=u", "TWF=", "TWE==", "TW==TWFu", "TW E", "TW-_", "T===", "===="}) {
    EXPECT_FALSE(sign::decode_base64(bad, out)) << bad;
  }
}

}  // namespace
