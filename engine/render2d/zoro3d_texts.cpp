/*
 * Turns result codes and format values into text by a linear search of two fixed tables.
 * Zoro3D_ErrorText hands back a string literal straight from the table. Zoro3D_GetError and
 * Zoro3D_GetFormatName copy their text into function-local static buffers, so each returned
 * pointer stays valid but is overwritten by the next call of the same function, and concurrent
 * callers share it. Unlisted values get a fixed default text.
 */
#include "engine/render2d/zoro3d_texts.h"

#include "engine/render2d/zoro3d_formats.h"

#include <array>
#include <cstdio>

namespace {

// One row of the result table; code is compared with the whole 32-bit result.
struct ErrorEntry {
    uint32_t code;
    const char* text;
};

// Five of the mesh helper texts end in a space, as they always have.
constexpr std::array<ErrorEntry, 30> kErrors { {
    { 0x00000000, "エラーは発生していない。" },
    { 0x88760818, "テクスチャ サーフェスのピクセル フォーマットが有効でない。" },
    { 0x88760819, "カラー値に対して指定されているテクスチャ ブレンディング処理を、デバイスがサポートしていない。" },
    { 0x8876081A, "カラー値に対して指定されているテクスチャ ブレンディング引数を、デバイスがサポートしていない。" },
    { 0x8876081B,
        "アルファ チャネルに対して指定されているテクスチャ ブレンディング処理を、デバイスがサポートしていない。" },
    { 0x8876081C,
        "アルファ チャネルに対して指定されているテクスチャ ブレンディング引数を、デバイスがサポートしていない。" },
    { 0x8876081D, "デバイスがサポートしている以上のテクスチャ フィルタリング処理を、アプリケーションが要求している。" },
    { 0x8876081E, "現在のテクスチャ フィルタは一緒に使用できない。" },
    { 0x8876081F, "デバイスが指定されたテクスチャ係数値をサポートしていない。" },
    { 0x88760821, "現在設定されているレンダリング ステートは一緒に使用できない。" },
    { 0x88760822, "デバイスが指定されたテクスチャ フィルタをサポートしていない。" },
    { 0x88760826,
        "現在のテクスチャは同時に使用できない。一般にマルチテクスチャ デバイスにおいて、同時に有効にされたパレット化"
        "テクスチャで同じパレットを共有する必要がある場合に発生する。" },
    { 0x88760827, "内部ドライバ エラー。" },
    { 0x88760866, "要求された項目が見つからなかった。" },
    { 0x88760867, "指定されたバッファ サイズに保持できる以上のデータが存在する。" },
    { 0x88760868, "デバイスが失われていて、現時点では復元できないため、レンダリングは不可能である。" },
    { 0x88760869, "デバイスはリセットできない。" },
    { 0x8876086A, "このデバイスは、照会されたテクニックをサポートしていない。" },
    { 0x8876086B, "要求されたデバイスの種類が有効でない。" },
    { 0x8876086C,
        "メソッドの呼び出しが無効である。たとえば、メソッドのパラメータに無効な値が設定されている場合など。" },
    { 0x88760B54, "インデックス バッファを変更できない。 " },
    { 0x88760B55, "メッシュが無効である。 " },
    { 0x88760B56, "最適化テクニックとして属性のソート (D3DXMESHOPT_ATTRSORT) はサポートされていない。 " },
    { 0x88760B57, "スキニングはサポートされていない。 " },
    { 0x88760B58, "指定された影響が多すぎる。 " },
    { 0x88760B59, "データが無効である。" },
    { 0x8876017C, "Direct3D が処理を行うのに十分なディスプレイ メモリがない。" },
    { 0x80004005, "Direct3D サブシステム内で原因不明のエラーが発生した。" },
    { 0x8007000E, "Direct3D が呼び出しを完了するための十分なメモリを割り当てることができなかった。" },
    { 0x80070057, "無効なパラメータが戻ってくる関数に渡された。" },
} };

// One row of the format table; a name must fit in kFormatNameSize bytes with its terminator, so 13
// characters at most.
struct FormatEntry {
    uint32_t format;
    const char* name;
};

// The declared 59 equals the rows listed; adding a row without raising the count fails to compile.
constexpr std::array<FormatEntry, 59> kFormatNames { {
    { zfmt::UNKNOWN, "UNKNOWN" },
    { zfmt::R8G8B8, "R8G8B8" },
    { zfmt::A8R8G8B8, "A8R8G8B8" },
    { zfmt::X8R8G8B8, "X8R8G8B8" },
    { zfmt::R5G6B5, "R5G6B5" },
    { zfmt::X1R5G5B5, "X1R5G5B5" },
    { zfmt::A1R5G5B5, "A1R5G5B5" },
    { zfmt::A4R4G4B4, "A4R4G4B4" },
    { zfmt::R3G3B2, "R3G3B2" },
    { zfmt::A8, "A8" },
    { zfmt::A8R3G3B2, "A8R3G3B2" },
    { zfmt::X4R4G4B4, "X4R4G4B4" },
    { zfmt::A2B10G10R10, "A2B10G10R10" },
    { zfmt::A8B8G8R8, "A8B8G8R8" },
    { zfmt::X8B8G8R8, "X8B8G8R8" },
    { zfmt::G16R16, "G16R16" },
    { zfmt::A2R10G10B10, "A2R10G10B10" },
    { zfmt::A16B16G16R16, "A16B16G16R16" },
    { zfmt::A8P8, "A8P8" },
    { zfmt::P8, "P8" },
    { zfmt::L8, "L8" },
    { zfmt::A8L8, "A8L8" },
    { zfmt::A4L4, "A4L4" },
    { zfmt::V8U8, "V8U8" },
    { zfmt::L6V5U5, "L6V5U5" },
    { zfmt::X8L8V8U8, "X8L8V8U8" },
    { zfmt::Q8W8V8U8, "Q8W8V8U8" },
    { zfmt::V16U16, "V16U16" },
    { zfmt::A2W10V10U10, "A2W10V10U10" },
    { zfmt::D16_LOCKABLE, "D16_LOCKABLE" },
    { zfmt::D32, "D32" },
    { zfmt::D15S1, "D15S1" },
    { zfmt::D24S8, "D24S8" },
    { zfmt::D24X8, "D24X8" },
    { zfmt::D24X4S4, "D24X4S4" },
    { zfmt::D16, "D16" },
    { zfmt::L16, "L16" },
    { zfmt::D32F_LOCKABLE, "D32F_LOCKABLE" },
    { zfmt::D24FS8, "D24FS8" },
    { zfmt::VERTEXDATA, "VERTEXDATA" },
    { zfmt::INDEX16, "INDEX16" },
    { zfmt::INDEX32, "INDEX32" },
    { zfmt::Q16W16V16U16, "Q16W16V16U16" },
    { zfmt::R16F, "R16F" },
    { zfmt::G16R16F, "G16R16F" },
    { zfmt::A16B16G16R16F, "A16B16G16R16F" },
    { zfmt::R32F, "R32F" },
    { zfmt::G32R32F, "G32R32F" },
    { zfmt::A32B32G32R32F, "A32B32G32R32F" },
    { zfmt::CxV8U8, "CxV8U8" },
    { zfmt::DXT1, "DXT1" },
    { zfmt::DXT2, "DXT2" },
    { zfmt::DXT3, "DXT3" },
    { zfmt::DXT4, "DXT4" },
    { zfmt::DXT5, "DXT5" },
    { zfmt::YUY2, "YUY2" },
    { zfmt::UYVY, "UYVY" },
    { zfmt::R8G8_B8G8, "R8G8_B8G8" },
    { zfmt::G8R8_G8B8, "G8R8_G8B8" },
} };

} // namespace

// The first row with an equal code wins; a code between two listed codes gets the default. The
// result points at a literal, so it never changes.
const char* Zoro3D_ErrorText(uint32_t result)
{
    for (const ErrorEntry& entry : kErrors) {
        if (entry.code == result)
            return entry.text;
    }
    return "未知のエラー。";
}

const char* Zoro3D_GetError(uint32_t result)
{
    // One buffer for every call: a second call rewrites the text behind any pointer already
    // returned.
    static std::array<char, 512> buffer {};
    // The "%s" format keeps any percent sign in the text from being read as a directive; text
    // beyond 511 bytes would be cut.
    std::snprintf(buffer.data(), buffer.size(), "%s", Zoro3D_ErrorText(result));
    return buffer.data();
}

const char* Zoro3D_GetFormatName(uint32_t format, char* out, size_t outSize)
{
    // Sized to the longest name plus its terminator, so no listed name is cut here.
    static std::array<char, kFormatNameSize> buffer {};
    // Kept for any value with no row.
    const char* name = "UNKNOWN";
    for (const FormatEntry& entry : kFormatNames) {
        if (entry.format == format) {
            name = entry.name;
            break;
        }
    }
    // The return value is always this buffer, never out.
    std::snprintf(buffer.data(), buffer.size(), "%s", name);
    // out gets at most outSize - 1 bytes plus a terminator; outSize 5 with "X8R8G8B8" yields
    // "X8R8". A null out or zero size skips the copy.
    if (out && outSize > 0)
        std::snprintf(out, outSize, "%s", buffer.data());
    return buffer.data();
}
