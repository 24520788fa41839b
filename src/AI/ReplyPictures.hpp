#pragma once
// Pictures carried inside a reply text as marker blocks:
//
//   [[dv-image mime=image/png caption=Top copper]]<base64 data>[[/dv-image]]
//
// The header holds `mime=` (its value runs to the next blank; "image/png" when
// absent or empty) and `caption=` (its value runs to the end of the header).
// Line feeds, carriage returns and blanks inside the data are ignored.
#include <string>
#include <vector>

struct ReplyPicture {
    std::string caption;
    std::string mimeType;
    std::string data;  // base64
};

struct ReplyPictures {
    std::string text;                   // the reply with each block replaced
    std::vector<ReplyPicture> pictures; // in text order
};

// Splits a reply: every marker block becomes the placeholder
// "[picture attached after this round's tool results: <caption>]" and its
// picture joins the list; one line feed right after the end marker goes with
// the block. A block whose data is empty is dropped without a placeholder. A
// start marker with no "]]" after it, or no end marker after that, ends the
// scan and the rest of the text stays as it is. Never fails.
ReplyPictures extractReplyPictures(const std::string& text);
