#include "platform/sjis/sjis.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace plat::sjis {
namespace {

    // One converter per direction and thread: iconv descriptors keep shift state and must not be
    // shared between threads, and opening one per call is needlessly slow for per-frame text.
    class Converter {
    public:
        Converter(const char* to, const char* from)
            : cd_(iconv_open(to, from))
        {
        }
        ~Converter()
        {
            if (valid())
                iconv_close(cd_);
        }
        Converter(const Converter&) = delete;
        Converter& operator=(const Converter&) = delete;

        bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

        // from_utf8 sets skip_utf8_tail so a character CP932 lacks becomes one replacement, not one
        // per byte of its UTF-8 form.
        std::string run(std::string_view in, std::string_view replacement, bool skip_utf8_tail)
        {
            std::string out;
            if (!valid()) {
                // No converter on this system: keep ASCII, replace the rest.
                for (char c : in)
                    out += static_cast<unsigned char>(c) < 0x80 ? std::string_view(&c, 1) : replacement;
                return out;
            }
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            char* src = const_cast<char*>(in.data());
            size_t src_left = in.size();
            char buffer[1024];
            while (src_left > 0) {
                char* dst = buffer;
                size_t dst_left = sizeof(buffer);
                size_t result = iconv(cd_, &src, &src_left, &dst, &dst_left);
                int error = errno;
                out.append(buffer, static_cast<size_t>(dst - buffer));
                if (result != static_cast<size_t>(-1))
                    continue;
                if (error == E2BIG)
                    continue;
                // EILSEQ: a byte that starts no valid character; EINVAL: a character cut off by the
                // end of the string. Either way the byte is replaced and conversion goes on.
                out += replacement;
                ++src;
                --src_left;
                while (skip_utf8_tail && src_left > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80) {
                    ++src;
                    --src_left;
                }
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
            char* dst = buffer;
            size_t dst_left = sizeof(buffer);
            iconv(cd_, nullptr, nullptr, &dst, &dst_left);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            return out;
        }

    private:
        iconv_t cd_;
    };

    bool all_ascii(std::string_view text)
    {
        return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    }

} // namespace

std::string to_utf8(std::string_view cp932)
{
    if (all_ascii(cp932))
        return std::string(cp932);
    thread_local Converter converter("UTF-8", "CP932");
    return converter.run(cp932, "\xEF\xBF\xBD", false);
}

std::string from_utf8(std::string_view utf8)
{
    if (all_ascii(utf8))
        return std::string(utf8);
    thread_local Converter converter("CP932", "UTF-8");
    return converter.run(utf8, "?", true);
}

} // namespace plat::sjis
