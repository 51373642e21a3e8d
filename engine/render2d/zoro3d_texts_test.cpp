/*
 * Checks listed result texts, the kept trailing space, the default for unlisted codes, format
 * names with their fallback, and that the optional copy holds the longest name exactly.
 */
#include "engine/render2d/zoro3d_texts.h"

#include "engine/render2d/zoro3d_formats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Zoro3DTexts, ErrorTextsAndTheDefault)
{
    EXPECT_STREQ(Zoro3D_GetError(0x88760868),
        "デバイスが失われていて、現時点では復元できないため、レンダリングは不可能である。");
    EXPECT_STREQ(Zoro3D_GetError(0), "エラーは発生していない。");
    EXPECT_STREQ(Zoro3D_GetError(0x80070057), "無効なパラメータが戻ってくる関数に渡された。");
    EXPECT_STREQ(Zoro3D_GetError(0x88760B58), "指定された影響が多すぎる。 "); // trailing space kept
    // An unlisted code inside the listed range still falls to the default.
    EXPECT_STREQ(Zoro3D_GetError(0x88760820), "未知のエラー。");
    EXPECT_STREQ(Zoro3D_GetError(0xFFFFFFFF), "未知のエラー。");
}

TEST(Zoro3DTexts, FormatNamesFillTheOptionalOutText)
{
    EXPECT_STREQ(Zoro3D_GetFormatName(zfmt::X8R8G8B8), "X8R8G8B8");
    EXPECT_STREQ(Zoro3D_GetFormatName(zfmt::UNKNOWN), "UNKNOWN");
    EXPECT_STREQ(Zoro3D_GetFormatName(zfmt::DXT5), "DXT5");
    EXPECT_STREQ(Zoro3D_GetFormatName(zfmt::G8R8_G8B8), "G8R8_G8B8");
    EXPECT_STREQ(Zoro3D_GetFormatName(zfmt::D16_LOCKABLE), "D16_LOCKABLE");
    EXPECT_STREQ(Zoro3D_GetFormatName(12345), "UNKNOWN");

    // Sized to kFormatNameSize, which is also the default outSize, so no size is passed.
    char out[kFormatNameSize];
    EXPECT_STREQ(Zoro3D_GetFormatName(zfmt::A16B16G16R16F, out), "A16B16G16R16F");
    EXPECT_STREQ(out, "A16B16G16R16F"); // the longest name fills all 14 bytes
    EXPECT_EQ(std::string(out).size() + 1, kFormatNameSize);
}

} // namespace
