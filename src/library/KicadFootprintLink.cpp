// Binding a footprint file to a library symbol: the symbol's library file is
// patched so that its footprint field names the footprint, and the loaded
// record is replaced by one that carries the new reference.
#include "core/Notifications.hpp"
#include "library/KicadLibraryStore.hpp"
#include "library/LibraryNames.hpp"
#include "library/kicad/KicadLibraryWriter.hpp"
#include "library/kicad/KicadTokens.hpp"
#include "platform/AtomicFile.hpp"

#include <exception>
#include <iostream>
#include <optional>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr size_t npos = std::string_view::npos;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// One atom of S-expression text: [begin, end) in the text, quotes included
// for a quoted text.
struct Atom {
    size_t begin = npos;
    size_t end = npos;
    bool quoted = false;
    bool valid() const { return begin != npos; }
};

// Reads S-expression text by offsets. Quoted texts are skipped as a whole
// (with their backslash escapes), so parentheses and keywords inside them
// never count. Nothing is recursive: a value of any length costs one pass.
class SexprText {
public:
    explicit SexprText(std::string_view text) : text_(text) {}

    size_t skipSpace(size_t i) const {
        while (i < text_.size() && isSpace(text_[i])) ++i;
        return i;
    }

    // Position just past the quoted text that starts at i; npos when it never ends.
    size_t quotedEnd(size_t i) const {
        for (size_t j = i + 1; j < text_.size(); ++j) {
            if (text_[j] == '\\') {
                ++j;
                continue;
            }
            if (text_[j] == '"') return j + 1;
        }
        return npos;
    }

    // The atom at i (after white space); invalid at "(", ")" or the end.
    Atom atomAt(size_t i) const {
        i = skipSpace(i);
        if (i >= text_.size() || text_[i] == '(' || text_[i] == ')') return {};
        if (text_[i] == '"') {
            const size_t end = quotedEnd(i);
            if (end == npos) return {};
            return {i, end, true};
        }
        size_t j = i;
        while (j < text_.size() && !isSpace(text_[j]) && text_[j] != '(' && text_[j] != ')' && text_[j] != '"') ++j;
        return {i, j, false};
    }

    // True for an unquoted atom spelled exactly as word.
    bool isWord(const Atom& atom, std::string_view word) const {
        return atom.valid() && !atom.quoted && text_.substr(atom.begin, atom.end - atom.begin) == word;
    }

    std::string atomText(const Atom& atom) const {
        if (!atom.valid()) return {};
        if (!atom.quoted) return std::string(text_.substr(atom.begin, atom.end - atom.begin));
        return KicadData::unescapeBackslashes(text_.substr(atom.begin + 1, atom.end - atom.begin - 2));
    }

    // The position just past the ")" that closes the group opened at `open`;
    // npos when the text ends first.
    size_t groupEnd(size_t open) const {
        size_t depth = 0;
        for (size_t i = open; i < text_.size(); ++i) {
            const char c = text_[i];
            if (c == '"') {
                const size_t end = quotedEnd(i);
                if (end == npos) return npos;
                i = end - 1;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (--depth == 0) return i + 1;
            }
        }
        return npos;
    }

    // The next "(" at or after i that is outside quoted texts, before `limit`.
    size_t nextOpen(size_t i, size_t limit) const {
        for (; i < limit && i < text_.size(); ++i) {
            if (text_[i] == '"') {
                const size_t end = quotedEnd(i);
                if (end == npos) return npos;
                i = end - 1;
            } else if (text_[i] == '(') {
                return i;
            }
        }
        return npos;
    }

    // Calls visit(open, end) for each group directly inside the group
    // [open, end); stops when visit returns false.
    template <typename Visit>
    void forEachChild(size_t open, size_t end, Visit visit) const {
        size_t i = open + 1;
        while (true) {
            const size_t child = nextOpen(i, end - 1);
            if (child == npos) return;
            const size_t childEnd = groupEnd(child);
            if (childEnd == npos || childEnd > end) return;
            if (!visit(child, childEnd)) return;
            i = childEnd;
        }
    }

    size_t size() const { return text_.size(); }

private:
    std::string_view text_;
};


struct SymbolGroup {
    size_t open = npos;
    size_t end = npos;  // just past its ")"; npos when the group never closes
};

// The "(symbol NAME ...)" group whose name is exactly the given one. Symbols
// nested in it (its units) have names of their own and never match.
std::optional<SymbolGroup> findSymbolGroup(const SexprText& text, const std::string& name, bool& anySymbol) {
    anySymbol = false;
    size_t i = 0;
    while (true) {
        const size_t open = text.nextOpen(i, text.size());
        if (open == npos) return std::nullopt;
        const Atom keyword = text.atomAt(open + 1);
        i = open + 1;
        if (!text.isWord(keyword, "symbol")) continue;
        anySymbol = true;
        const Atom symbolName = text.atomAt(keyword.end);
        if (!symbolName.valid() || text.atomText(symbolName) != name) continue;
        return SymbolGroup{open, text.groupEnd(open)};
    }
}

} // namespace

std::string setKicadSymbolFootprint(const std::string& fileText, const std::string& symbolName,
                                    const std::string& footprintReference) {
    const SexprText text(fileText);
    bool anySymbol = false;
    const std::optional<SymbolGroup> symbol = findSymbolGroup(text, symbolName, anySymbol);
    if (!symbol) {
        // Only the named symbol is ever edited, never another one of the file.
        if (anySymbol) std::cerr << "[Error] Could not find symbol '" << symbolName << "' in file.\n";
        else std::cerr << "[Error] Could not find any symbol definition in file.\n";
        return {};
    }
    const auto cannotInsert = [] {
        std::cerr << "[Error] parsing symbol structure failed (cannot find insertion point).\n";
        return std::string();
    };
    if (symbol->end == npos) return cannotInsert();

    // The symbol's own properties: the Footprint value, else the end of Value.
    Atom footprintValue;
    bool footprintSeen = false;
    size_t valueEnd = npos;
    text.forEachChild(symbol->open, symbol->end, [&](size_t open, size_t end) {
        const Atom keyword = text.atomAt(open + 1);
        if (!text.isWord(keyword, "property")) return true;
        const Atom key = text.atomAt(keyword.end);
        if (!key.valid()) return true;
        const std::string keyText = text.atomText(key);
        if (keyText == "Footprint") {
            footprintSeen = true;
            footprintValue = text.atomAt(key.end);
            return false;
        }
        if (keyText == "Value" && valueEnd == npos) valueEnd = end;
        return true;
    });

    const std::string quoted = KicadData::quoteKicadText(footprintReference);
    std::string out = fileText;
    if (footprintSeen) {
        if (!footprintValue.valid()) return cannotInsert();
        out.replace(footprintValue.begin, footprintValue.end - footprintValue.begin, quoted);
        return out;
    }
    if (valueEnd == npos) return cannotInsert();
    out.insert(valueEnd, "\n    (property \"Footprint\" " + quoted +
                             " (id 2) (at 0 0 0)\n      (effects (font (size 1.27 1.27)) hide)\n    )");
    return out;
}

std::string setLegacySymbolFootprint(const std::string& fileText, const std::string& symbolName,
                                     const std::string& footprintReference) {
    const std::string headerA = "DEF " + symbolName + " ";
    const std::string headerB = "DEF ~" + symbolName + " ";
    size_t start = fileText.find("\n" + headerA);
    if (start == npos) start = fileText.find("\n" + headerB);
    if (start == npos && (fileText.rfind(headerA, 0) == 0 || fileText.rfind(headerB, 0) == 0)) start = 0;
    if (start == npos) {
        Notifications::instance().push("Could not find symbol " + symbolName + " in legacy lib.", 3);
        return {};
    }
    const auto noField = [&] {
        Notifications::instance().push("Could not find F2 field for symbol " + symbolName, 3);
        return std::string();
    };
    // A legacy library is line based: a line break in the reference would
    // split the field line.
    if (footprintReference.find_first_of("\r\n") != npos) return noField();
    const size_t field = fileText.find("\nF2 \"", start);
    const size_t end = fileText.find("\nENDDEF", start);
    if (field == npos || end == npos || field > end) return noField();
    const size_t valueStart = field + 5;
    size_t close = npos;
    for (size_t i = valueStart; i < fileText.size(); ++i) {
        if (fileText[i] == '\\') {
            ++i;
            continue;
        }
        if (fileText[i] == '"') {
            close = i;
            break;
        }
    }
    if (close == npos || close > end) return noField();
    std::string escaped;
    for (const char c : footprintReference) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    std::string out = fileText;
    out.replace(valueStart, close - valueStart, escaped);
    return out;
}


bool KicadLibraryStore::linkFootprintToSymbol(const std::string& symbolName, const std::string& footprintPath) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    const std::string reference = LibraryNames::footprintReferenceForFile(footprintPath);
    const auto loadFootprint = [&] {
        try {
            loadFootprintLibrary(footprintPath, false);
        } catch (const std::exception& e) {
            std::cerr << "[library] could not load " << footprintPath << ": " << e.what() << "\n";
        }
    };

    auto entry = symbols.find(symbolName);
    if (entry == symbols.end() && symbolName.find(':') != std::string::npos)
        entry = symbols.find(symbolName.substr(symbolName.find(':') + 1));
    if (entry == symbols.end()) {
        for (auto it = symbols.begin(); it != symbols.end(); ++it) {
            const std::string& key = it->first;
            const auto colon = key.find(':');
            const std::string_view base =
                colon == std::string::npos ? std::string_view(key) : std::string_view(key).substr(colon + 1);
            const bool tailMatch = symbolName.size() < base.size() &&
                                   base.substr(base.size() - symbolName.size()) == symbolName &&
                                   std::string_view("-:_").find(base[base.size() - symbolName.size() - 1]) != npos;
            if (base == symbolName || key == symbolName || tailMatch) {
                entry = it;
                break;
            }
        }
    }
    if (entry == symbols.end() || !entry->second) {
        Notifications::instance().push("linkFootprintToSymbol: symbol '" + symbolName + "' not found in library.", 2);
        loadFootprint();
        return false;
    }

    const SymbolPtr record = entry->second;
    const std::string& file = record->sourcePath;
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) return false;

    const platform::FileReadResult read = platform::readFileText(file);
    if (!read.ok) {
        Notifications::instance().push("Could not link footprint '" + reference + "': " + read.message, 3);
        return false;
    }
    const bool legacy = fs::path(file).extension() == ".lib";
    const std::string edited = legacy ? setLegacySymbolFootprint(read.text, record->name, reference)
                                      : setKicadSymbolFootprint(read.text, record->name, reference);
    if (edited.empty()) return false;

    const platform::FileWriteResult written = platform::writeFileAtomic(file, edited, ".dv-tmp");
    if (!written.ok) {
        Notifications::instance().push("Could not link footprint '" + reference + "' to symbol '" + symbolName +
                                           "': " + written.message,
                                       3);
        return false;
    }

    KicadData::SymbolData copy = *record;
    copy.footprint = reference;
    copy.footprintName = reference;
    entry->second = std::make_shared<const KicadData::SymbolData>(std::move(copy));
    ++revision;

    loadFootprint();
    Notifications::instance().push("Linked footprint '" + reference + "' to symbol '" + symbolName + "'", 0);
    return true;
}
