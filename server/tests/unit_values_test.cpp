/*
 * Unit tests of value helpers, run without a service. canonical_decimal gives each decimal text
 * one spelling, or nullopt when the text is invalid. parse_timestamp reads timestamp text into a
 * time value, and the table and auth formatters write it back out. A Jwt built from a secret signs
 * payloads, and its verify returns either the payload or a JwtFault.
 */
#include <gtest/gtest.h>

#include "server/src/auth/jwt.h"
#include "server/src/util/decimal_text.h"
#include "server/src/util/time_text.h"

namespace tolvane::server {
namespace {

TEST(CanonicalDecimal, SpellsNumbersOneWay) {
    // The cases cover signs, trailing zeros, leading zeros, exponents and a bare leading or
    // trailing point. The 48-digit value comes back unchanged, so no floating-point rounding is
    // involved.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"0", "0"},          {"-0.000", "0"},   {"+12.50", "12.5"}, {"007", "7"},
        {"1e3", "1000"},     {"1.5E-3", "0.0015"}, {".5", "0.5"},   {"5.", "5"},
        {"123456789012345678901234567890.000000000000000001", "123456789012345678901234567890.000000000000000001"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(canonical_decimal(in), out) << in;
    // Each invalid form gives nullopt: empty text, a lone sign or point, an unfinished or huge
    // exponent, hex, a comma, NaN, a trailing space and a doubled sign.
    for (const auto* bad : {"", "-", ".", "1e", "1e99999", "0x10", "1,5", "NaN", "1 ", "--1"}) {
        EXPECT_EQ(canonical_decimal(bad), std::nullopt) << bad;
    }
}

TEST(Timestamps, ReadTheFormsTheServiceWritesAndRefuseOthers) {
    // 2024 is a leap year, so February 29 is accepted.
    const auto at = parse_timestamp("2024-02-29T23:59:58.5+00:00");
    ASSERT_TRUE(at);
    // The table form keeps six fraction digits and a +00:00 offset; the auth form ends in Z.
    EXPECT_EQ(table_timestamp(*at), "2024-02-29T23:59:58.500000+00:00");
    EXPECT_EQ(auth_timestamp(*at), "2024-02-29T23:59:58.500000Z");
    // A space separator with Z is accepted, and subtracting 500000 removes the .5 s, so the time
    // value counts microseconds.
    EXPECT_EQ(parse_timestamp("2024-02-29 23:59:58Z"), *at - 500000);
    // Refused: February 29 in a non-leap year, a non-zero offset, a date alone, a word, and seven
    // fraction digits.
    for (const auto* bad : {"2023-02-29T00:00:00Z", "2024-01-01T00:00:00+02:00", "2024-01-01", "yesterday",
                            "2024-01-01T00:00:00.1234567Z"}) {
        EXPECT_EQ(parse_timestamp(bad), std::nullopt) << bad;
    }
}

TEST(Jwt, RefusesTamperedUnsignedAndExpiredTokens) {
    const auth::Jwt jwt("0123456789abcdef0123456789abcdef");
    const auto good = jwt.sign({{"sub", "x"}, {"exp", now_seconds() + 60}});
    EXPECT_TRUE(std::holds_alternative<nlohmann::json>(jwt.verify(good)));

    // A token signed with a different secret fails with bad_signature.
    const auto other = auth::Jwt("another secret of enough length!!").sign({{"sub", "x"}});
    EXPECT_EQ(std::get<auth::JwtFault>(jwt.verify(other)), auth::JwtFault::bad_signature);
    // {"alg":"none"} with the same payload and an empty signature
    const auto payload = good.substr(good.find('.') + 1, good.rfind('.') - good.find('.') - 1);
    EXPECT_EQ(std::get<auth::JwtFault>(jwt.verify("eyJhbGciOiJub25lIn0." + payload + ".")), auth::JwtFault::bad_signature);
    // An exp one second in the past gives expired.
    EXPECT_EQ(std::get<auth::JwtFault>(jwt.verify(jwt.sign({{"exp", now_seconds() - 1}}))), auth::JwtFault::expired);
    // Only two segments gives malformed.
    EXPECT_EQ(std::get<auth::JwtFault>(jwt.verify("a.b")), auth::JwtFault::malformed);
}

}  // namespace
}  // namespace tolvane::server
