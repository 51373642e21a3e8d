/*
 * Checks the Japanese texts of Windows socket error numbers. Every listed number must give some
 * text, and the numbers beside each listed range must leave the buffer untouched.
 */
#include "engine/core/socket_error_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

std::string TextOf(int32_t code)
{
    // Zero-filled, so a number without a text gives an empty string.
    std::array<char, 1024> out {};
    GetWinsockErrorText(code, out.data());
    return out.data();
}

} // namespace

TEST(SocketErrorText, NamedCodesGiveTheirTexts)
{
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {
        { 0, "エラーは発生していない" },
        { 10035, "操作はブロッキングされる" },
        { 10052, "ネットワーク接続が破棄された" },
        { 10053, "ネットワーク接続が破棄された" },
        { 10054, "ネットワーク接続が相手によって破棄された" },
        { 10060, "接続要求がタイムアウトした" },
        { 10061, "接続が拒否された" },
        { 10093, "WinSockシステムが初期化されていない" },
        { 11001, "ホストが見つからない" },
        { 11002, "指定されたホストが見つからない、またはサービスの異常" },
        { 11003, "回復不能なエラーが発生した" },
        { 11004, "要求されたタイプのデータレコードが見つからない" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextOf(c.code), c.text) << c.code;
}

TEST(SocketErrorText, EveryListedCodeHasATextAndOthersLeaveTheBufferAlone)
{
    // 12 single numbers, plus 37 from 10035-10071, 9 from 10101-10109 and 4 from 11001-11004, make
    // 62.
    std::vector<int32_t> listed { 0, 10004, 10009, 10013, 10014, 10022, 10024, 10091, 10092, 10093, 10111, 10112 };
    for (int32_t code = 10035; code <= 10071; ++code)
        listed.push_back(code);
    for (int32_t code = 10101; code <= 10109; ++code)
        listed.push_back(code);
    for (int32_t code = 11001; code <= 11004; ++code)
        listed.push_back(code);
    EXPECT_EQ(listed.size(), 62u);
    for (const int32_t code : listed)
        EXPECT_FALSE(TextOf(code).empty()) << code;

    // Each number sits just outside a listed range or single number.
    for (const int32_t code : { -1, 1, 10034, 10072, 10110, 10113, 11000, 11005 }) {
        std::array<char, 1024> out {};
        std::strcpy(out.data(), "keep");
        GetWinsockErrorText(code, out.data());
        EXPECT_STREQ(out.data(), "keep") << code;
    }
    // A null buffer with a known number must return without writing.
    GetWinsockErrorText(0, nullptr);
}
