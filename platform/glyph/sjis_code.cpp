#include "platform/glyph/sjis_code.h"
#include "platform/glyph/glyph.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <mutex>

namespace plat::glyph {

namespace {

    // One conversion descriptor for the whole run; iconv state is not shareable between
    // threads, so every use holds the lock.
    struct Converter {
        std::mutex lock;
        iconv_t to_utf32 = reinterpret_cast<iconv_t>(-1);
        iconv_t to_utf8 = reinterpret_cast<iconv_t>(-1);
        Converter()
        {
            to_utf32 = iconv_open("UTF-32LE", "CP932");
            to_utf8 = iconv_open("UTF-8", "CP932");
        }
        ~Converter()
        {
            if (to_utf32 != reinterpret_cast<iconv_t>(-1))
                iconv_close(to_utf32);
            if (to_utf8 != reinterpret_cast<iconv_t>(-1))
                iconv_close(to_utf8);
        }
    };

    Converter& converter()
    {
        static Converter instance;
        return instance;
    }

} // namespace

std::optional<char32_t> code_to_unicode(uint16_t code)
{
    std::array<char, 2> in {};
    size_t in_left = 0;
    if (code <= 0xFF) {
        in[0] = static_cast<char>(code);
        in_left = 1;
    } else {
        in[0] = static_cast<char>(code >> 8);
        in[1] = static_cast<char>(code & 0xFF);
        in_left = 2;
    }
    std::array<unsigned char, 8> out {};
    auto& conv = converter();
    std::lock_guard guard(conv.lock);
    if (conv.to_utf32 == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    iconv(conv.to_utf32, nullptr, nullptr, nullptr, nullptr);
    char* in_ptr = in.data();
    char* out_ptr = reinterpret_cast<char*>(out.data());
    size_t out_left = out.size();
    if (iconv(conv.to_utf32, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) || in_left != 0)
        return std::nullopt;
    // A double-byte code must become exactly one character; a pair of single bytes is not one.
    if (out.size() - out_left != 4)
        return std::nullopt;
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24);
}

std::string cp932_to_utf8(std::string_view text)
{
    std::string result;
    auto& conv = converter();
    std::lock_guard guard(conv.lock);
    if (conv.to_utf8 == reinterpret_cast<iconv_t>(-1))
        return result;
    iconv(conv.to_utf8, nullptr, nullptr, nullptr, nullptr);
    std::string in(text);
    char* in_ptr = in.data();
    size_t in_left = in.size();
    std::array<char, 256> buffer {};
    while (in_left > 0) {
        char* out_ptr = buffer.data();
        size_t out_left = buffer.size();
        size_t r = iconv(conv.to_utf8, &in_ptr, &in_left, &out_ptr, &out_left);
        result.append(buffer.data(), buffer.size() - out_left);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // A byte that is no character is dropped; a face name is only a hint.
            ++in_ptr;
            --in_left;
        }
    }
    return result;
}

} // namespace plat::glyph
