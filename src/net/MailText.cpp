#include "net/MailText.h"

#include <array>

namespace net {

namespace {

constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

std::string base64(std::string_view bytes) {
    static constexpr char kTable[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    while (i + 2 < bytes.size()) {
        const std::uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) |
                                (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += kTable[(v >> 18) & 63];
        out += kTable[(v >> 12) & 63];
        out += kTable[(v >> 6) & 63];
        out += kTable[v & 63];
        i += 3;
    }
    if (i + 1 == bytes.size()) {
        const std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        out += kTable[(v >> 18) & 63];
        out += kTable[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const std::uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += kTable[(v >> 18) & 63];
        out += kTable[(v >> 12) & 63];
        out += kTable[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

bool isAscii(std::string_view s) {
    for (char c : s) {
        if (static_cast<unsigned char>(c) > 126) return false;
    }
    return true;
}

// An encoded word for non-ASCII text, the text itself otherwise.
std::string encodedHeader(std::string_view value) {
    const std::string safe = headerSafe(value);
    if (isAscii(safe)) return safe;
    return "=?UTF-8?B?" + base64(safe) + "?=";
}

std::string quotedName(std::string_view name) {
    const std::string safe = headerSafe(name);
    if (!isAscii(safe)) return encodedHeader(safe);
    std::string out = "\"";
    for (char c : safe) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string escapeMailLinkText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == ' ') {
            out += "%20";
        } else if (b < 32 || b > 126 || kReserved.find(ch) != std::string_view::npos) {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string mailtoLink(std::string_view email, std::string_view subject, std::string_view body) {
    return "mailto:" + std::string(email) + "?subject=" + escapeMailLinkText(subject) +
           "&body=" + escapeMailLinkText(body);
}

std::string headerSafe(std::string_view value) {
    std::string out(value);
    for (char& c : out) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return out;
}

bool isPlainAddress(std::string_view address) {
    if (address.empty()) return false;
    for (char c : address) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127 || c == '<' || c == '>' || c == ' ') return false;
    }
    return true;
}

std::string formatMessage(const MailMessage& m, std::string_view dateHeader, std::string_view messageId) {
    std::string out;
    out += "Date: " + std::string(dateHeader) + "\r\n";
    out += "From: " + quotedName(m.fromName) + " <" + headerSafe(m.fromAddress) + ">\r\n";
    out += "To: <" + headerSafe(m.to) + ">\r\n";
    out += "Subject: " + encodedHeader(m.subject) + "\r\n";
    out += "Message-ID: <" + headerSafe(messageId) + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=utf-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "\r\n";
    const std::string encoded = base64(m.body);
    for (std::size_t i = 0; i < encoded.size(); i += 76) out += encoded.substr(i, 76) + "\r\n";
    return out;
}

}  // namespace net
