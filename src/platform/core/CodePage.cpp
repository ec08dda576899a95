#include "platform/core/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

std::string SystemCodePage() {
    const char* cp = std::getenv("RV350_CODEPAGE");
    return (cp && *cp) ? cp : "GBK";
}

namespace {

// Length of the UTF-8 sequence that starts with b (1 for a stray byte).
size_t Utf8Len(unsigned char b) {
    if (b >= 0xF8 || (b >= 0x80 && b < 0xC0)) return 1;
    if (b >= 0xF0) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
}

// Length of the code-page character that starts at s[i]; GBK and its kin lead double bytes
// with 0x81..0xFE.
size_t AnsiLen(const std::string& s, size_t i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    return (b >= 0x81 && b <= 0xFE && i + 1 < s.size()) ? 2 : 1;
}

// Converts in, replacing each input character iconv refuses by `replacement`.
std::string Convert(const char* to, const char* from, const std::string& in,
                    const std::string& replacement, bool fromUtf8) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return in;
    std::string out;
    std::vector<char> buf(in.size() * 4 + 16);
    size_t pos = 0;
    while (pos < in.size()) {
        char* inp = const_cast<char*>(in.data() + pos);
        size_t inLeft = in.size() - pos;
        char* outp = buf.data();
        size_t outLeft = buf.size();
        size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        out.append(buf.data(), static_cast<size_t>(outp - buf.data()));
        pos = static_cast<size_t>(inp - in.data());
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: skip one character of input and mark it.
        out += replacement;
        size_t skip = fromUtf8 ? Utf8Len(static_cast<unsigned char>(in[pos])) : AnsiLen(in, pos);
        pos = std::min(in.size(), pos + skip);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state.
    char* outp = buf.data();
    size_t outLeft = buf.size();
    iconv(cd, nullptr, nullptr, &outp, &outLeft);
    out.append(buf.data(), static_cast<size_t>(outp - buf.data()));
    iconv_close(cd);
    return out;
}

}  // namespace

std::string Utf8ToAnsi(const std::string& utf8) {
    return Convert(SystemCodePage().c_str(), "UTF-8", utf8, "?", true);
}

std::string AnsiToUtf8(const std::string& ansi) {
    return Convert("UTF-8", SystemCodePage().c_str(), ansi, "\xEF\xBF\xBD", false);
}

std::string CutAnsi(const std::string& ansi, size_t maxBytes) {
    size_t i = 0;
    while (i < ansi.size()) {
        size_t n = AnsiLen(ansi, i);
        if (i + n > maxBytes) break;
        i += n;
    }
    return ansi.substr(0, i);
}
