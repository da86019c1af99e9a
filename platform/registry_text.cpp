/*
 * Turns the store's text into nested vectors of keys and values and back again. Parsing goes line
 * by line: ParseLine either selects the current key or adds a value to it, and the first bad line
 * ends the parse. Printing walks the same vectors and picks the quoted or the hex form for each
 * value, so that its bytes come back unchanged when parsed. Lookups are linear scans through one
 * case-insensitive comparison, and the parser uses them to merge repeated names.
 */
#include "platform/registry_text.h"

#include <cstdio>

namespace {

// Reads a quoted string starting at text[pos] == '"'; pos ends after the closing quote.
bool ParseQuoted(const std::string& text, size_t& pos, std::string* out, const char** problem) {
    ++pos;
    out->clear();
    while (pos < text.size()) {
        char c = text[pos++];
        if (c == '"') return true;
        if (c == '\\') {
            // The size test catches a backslash that ends the text.
            if (pos >= text.size() || (text[pos] != '\\' && text[pos] != '"')) {
                *problem = "unknown escape (only \\\\ and \\\" are allowed)";
                return false;
            }
            // Taking the escaped character here keeps the loop from seeing it as a closing quote
            // or a new escape: in "a\\" the second backslash is stored and the quote after it ends
            // the string.
            c = text[pos++];
        }
        out->push_back(c);
    }
    *problem = "missing closing quote";
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads "hex:xx,xx,..." from pos to the end of the line.
bool ParseHex(const std::string& text, size_t pos, std::vector<uint8_t>* out, const char** problem) {
    out->clear();
    // Nothing after hex: is a value of zero bytes, which ValueText prints the same way.
    if (pos == text.size()) return true;
    while (true) {
        // A lone digit and a trailing comma both fail here: after "5c," pos equals the size, so
        // two more characters cannot follow.
        if (pos + 2 > text.size() || HexDigit(text[pos]) < 0 || HexDigit(text[pos + 1]) < 0) {
            *problem = "hex value needs two hexadecimal digits per byte";
            return false;
        }
        out->push_back(static_cast<uint8_t>(HexDigit(text[pos]) * 16 + HexDigit(text[pos + 1])));
        pos += 2;
        if (pos == text.size()) return true;
        if (text[pos] != ',') {
            *problem = "hex bytes must be separated by commas";
            return false;
        }
        ++pos;
    }
}

// Parses "name"=value into a value record.
bool ParseValueLine(const std::string& line, RegistryValue* value, const char** problem) {
    size_t pos = 0;
    if (!ParseQuoted(line, pos, &value->name, problem)) return false;
    if (pos >= line.size() || line[pos] != '=') {
        *problem = "expected = after the value name";
        return false;
    }
    ++pos;
    // compare accepts a pos equal to the line's length, so a line that ends at the = falls through
    // to the error below.
    if (line.compare(pos, 4, "hex:") == 0) return ParseHex(line, pos + 4, &value->data, problem);
    if (pos >= line.size() || line[pos] != '"') {
        *problem = "expected a quoted string or hex: after =";
        return false;
    }
    std::string text;
    if (!ParseQuoted(line, pos, &text, problem)) return false;
    if (pos != line.size()) {
        *problem = "unexpected text after the value";
        return false;
    }
    value->data.assign(text.begin(), text.end());
    value->data.push_back(0);
    return true;
}

// The carriage return is cut at the end, so a line from a CR LF file still ends in the bracket or
// quote that the parsers insist on.
std::string Trimmed(const std::string& line) {
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

// A repeated name keeps its first position and spelling and takes only the new bytes.
void StoreValue(RegistryKey& key, RegistryValue&& value) {
    RegistryValue* existing = RegistryFindValue(key, value.name.c_str());
    if (existing != nullptr)
        existing->data = std::move(value.data);
    else
        key.values.push_back(std::move(value));
}

// Parses one non-blank line; *current is the key that value lines go into.
bool ParseLine(const std::string& line, RegistryStore* store, RegistryKey** current, const char** problem) {
    if (line[0] == ';') return true;
    if (line[0] == '[') {
        // The length test refuses "[]", whose path would be empty.
        if (line.back() != ']' || line.size() < 3) {
            *problem = "a key line must be [path] with a non-empty path";
            return false;
        }
        std::string path = line.substr(1, line.size() - 2);
        *current = RegistryFindKey(*store, path.c_str());
        if (*current == nullptr) {
            // push_back may move the keys, so *current is taken afresh from the last element. The
            // pointer then holds for the value lines, because only another key line adds keys.
            store->keys.push_back({path, {}});
            *current = &store->keys.back();
        }
        return true;
    }
    if (line[0] != '"') {
        *problem = "expected [key] or \"name\"=value";
        return false;
    }
    if (*current == nullptr) {
        *problem = "value before the first [key] line";
        return false;
    }
    RegistryValue value;
    if (!ParseValueLine(line, &value, problem)) return false;
    StoreValue(**current, std::move(value));
    return true;
}

// True when the quoted form can carry the bytes: a zero at the end and no control character before
// it. A line feed would split the line in two. 41 00 prints as "A", while 41 alone lacks the zero
// and prints as hex:41.
bool IsPlainString(const std::vector<uint8_t>& data) {
    if (data.empty() || data.back() != 0) return false;
    for (size_t i = 0; i + 1 < data.size(); ++i)
        if (data[i] < 0x20 || data[i] == 0x7F) return false;
    return true;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

std::string ValueText(const std::vector<uint8_t>& data) {
    if (IsPlainString(data)) return Quoted(std::string(data.begin(), data.end() - 1));
    std::string out = "hex:";
    // Room for the longest piece, such as ",5c", and its terminating zero.
    char pair[4];
    for (size_t i = 0; i < data.size(); ++i) {
        snprintf(pair, sizeof pair, "%s%02x", i == 0 ? "" : ",", data[i]);
        out += pair;
    }
    return out;
}

}  // namespace

bool RegistrySameName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    // Both must end together, so that COM1 does not match COM10.
    return i == a.size() && b[i] == '\0';
}

// The pointer holds only until a key is added to or removed from the store.
RegistryKey* RegistryFindKey(RegistryStore& store, const char* path) {
    for (RegistryKey& key : store.keys)
        if (RegistrySameName(key.path, path)) return &key;
    return nullptr;
}

const RegistryValue* RegistryFindValue(const RegistryKey& key, const char* name) {
    for (const RegistryValue& value : key.values)
        if (RegistrySameName(value.name, name)) return &value;
    return nullptr;
}

RegistryValue* RegistryFindValue(RegistryKey& key, const char* name) {
    return const_cast<RegistryValue*>(RegistryFindValue(static_cast<const RegistryKey&>(key), name));
}

// The store is emptied first; after a failure it holds what came before the bad line.
bool RegistryParse(const std::string& text, RegistryStore* store, std::string* problem) {
    store->keys.clear();
    RegistryKey* current = nullptr;
    size_t start = 0;
    // Blank and comment lines count too, so the number matches what an editor shows.
    for (int lineNumber = 1; start < text.size(); ++lineNumber) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trimmed(text.substr(start, end - start));
        // Without a final line feed this lands one past the size, which ends the loop.
        start = end + 1;
        const char* what = nullptr;
        if (!line.empty() && !ParseLine(line, store, &current, &what)) {
            *problem = "line " + std::to_string(lineNumber) + ": " + what;
            return false;
        }
    }
    return true;
}

std::string RegistryFormat(const RegistryStore& store) {
    std::string out = "; KVRxTN registry store\n";
    for (const RegistryKey& key : store.keys) {
        out += "\n[" + key.path + "]\n";
        for (const RegistryValue& value : key.values) out += Quoted(value.name) + "=" + ValueText(value.data) + "\n";
    }
    return out;
}
