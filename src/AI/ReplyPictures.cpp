#include "AI/ReplyPictures.hpp"

#include <string_view>

namespace {

constexpr std::string_view kStart = "[[dv-image ";
constexpr std::string_view kHeaderEnd = "]]";
constexpr std::string_view kEnd = "[[/dv-image]]";
constexpr std::string_view kPlaceholder = "[picture attached after this round's tool results: ";

// The value of `key` in the header: up to the next blank, or (toEnd) up to
// the end of the header. Empty when the key is absent.
std::string attribute(std::string_view header, std::string_view key, bool toEnd) {
    const std::size_t at = header.find(key);
    if (at == std::string_view::npos) return {};
    std::string_view value = header.substr(at + key.size());
    if (!toEnd) value = value.substr(0, value.find(' '));
    return std::string(value);
}

} // namespace

ReplyPictures extractReplyPictures(const std::string& text) {
    ReplyPictures out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t start = text.find(kStart, pos);
        if (start == std::string::npos) break;
        const std::size_t headerStart = start + kStart.size();
        const std::size_t headerEnd = text.find(kHeaderEnd, headerStart);
        if (headerEnd == std::string::npos) break;
        const std::size_t dataStart = headerEnd + kHeaderEnd.size();
        const std::size_t end = text.find(kEnd, dataStart);
        if (end == std::string::npos) break;

        out.text.append(text, pos, start - pos);
        const std::string_view header(text.data() + headerStart, headerEnd - headerStart);
        std::string data;
        for (std::size_t i = dataStart; i < end; ++i) {
            const char c = text[i];
            if (c != '\n' && c != '\r' && c != ' ') data.push_back(c);
        }
        pos = end + kEnd.size();
        if (pos < text.size() && text[pos] == '\n') ++pos;
        if (data.empty()) continue;

        ReplyPicture picture;
        picture.mimeType = attribute(header, "mime=", false);
        if (picture.mimeType.empty()) picture.mimeType = "image/png";
        picture.caption = attribute(header, "caption=", true);
        picture.data = std::move(data);
        out.text.append(kPlaceholder);
        out.text.append(picture.caption);
        out.text.push_back(']');
        out.pictures.push_back(std::move(picture));
    }
    out.text.append(text, pos, std::string::npos);
    return out;
}
