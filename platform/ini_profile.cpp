/*
 * Looks up and edits entries in a text file, going back to the file on every call. IniProfileOpen
 * only stores the path, in one variable shared by the whole process, so calls must not overlap
 * between threads. A read goes through Lookup, which loads the lines, narrows them to the section
 * with FindSection and stops at the first matching entry. A write loads the lines the same way,
 * changes or adds one, and lets WriteLines put the complete list in place.
 */
#include "platform/ini_profile.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/regular_file.h"

namespace {

std::string profilePath;

// Text made up of blanks alone has no first character to keep and gives an empty string before the
// length is worked out.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The section name of a "[name]" line; false for other lines.
bool SectionOf(const std::string& line, std::string* name) {
    const std::string text = Trim(line);
    const size_t close = text.find(']');
    // Whatever follows the first ']' is ignored, so "[ A ] x" names the section "A".
    if (text.empty() || text[0] != '[' || close == std::string::npos) return false;
    *name = Trim(text.substr(1, close - 1));
    return true;
}

// The key and value of a "key=value" line; false for other lines and comments.
bool EntryOf(const std::string& line, std::string* key, std::string* value) {
    // Split at the first '=', so a value may hold more of them: "a=b=c" gives key "a" and value
    // "b=c".
    const size_t equals = line.find('=');
    if (equals == std::string::npos || Trim(line).rfind(';', 0) == 0) return false;
    *key = Trim(line.substr(0, equals));
    *value = Trim(line.substr(equals + 1));
    return true;
}

// The file's lines without their line ends; crlf tells whether the first
// line ended in CR LF. A file that cannot be read, or is not a regular file, has none.
std::vector<std::string> ReadLines(bool* crlf = nullptr) {
    std::vector<std::string> lines;
    FILE* in = PlatformFopenRegular(profilePath.c_str(), "rb");
    if (in == nullptr) return lines;
    char* buffer = nullptr;
    size_t size = 0;
    // getline grows and reuses one buffer, which is why it is freed once after the loop. A last
    // line without a line end is still returned and counts like the others.
    for (ssize_t length; (length = getline(&buffer, &size, in)) >= 0;) {
        std::string line(buffer, static_cast<size_t>(length));
        if (!line.empty() && line.back() == '\n') line.pop_back();
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr) line.pop_back();
        // Only the first line decides. With no lines at all *crlf is left untouched, so the caller
        // must set it beforehand.
        if (crlf && lines.empty()) *crlf = cr;
        lines.push_back(line);
    }
    free(buffer);
    fclose(in);
    return lines;
}

// Where section begins (after its "[...]" line) and ends (one past its last
// entry); begin is lines.size() when there is no such section.
void FindSection(const std::vector<std::string>& lines, const std::string& section, size_t* begin, size_t* end) {
    std::string name, key, value;
    *begin = *end = lines.size();
    // For section A, the lines "[A]", "x=1", "", "[B]" give begin 1 and end 2. Blank lines and
    // comments after the last entry stay outside, so a new entry lands next to the others and not
    // just before "[B]".
    for (size_t i = 0; i < lines.size(); ++i) {
        if (SectionOf(lines[i], &name)) {
            // The next header of whatever name ends the section, so a later section of the same
            // name is not looked at.
            if (*begin != lines.size()) return;
            if (SameName(name, section)) *begin = *end = i + 1;
        } else if (*begin != lines.size() && EntryOf(lines[i], &key, &value)) {
            *end = i + 1;
        }
    }
}

bool Lookup(const std::string& section, const std::string& key, std::string* value) {
    if (profilePath.empty()) return false;
    const std::vector<std::string> lines = ReadLines();
    size_t begin = 0, end = 0;
    FindSection(lines, section, &begin, &end);
    std::string name;
    for (size_t i = begin; i < end; ++i) {
        // EntryOf overwrites *value for each entry passed on the way, so the value counts only
        // when the result is true.
        if (EntryOf(lines[i], &name, value) && SameName(name, key)) return true;
    }
    return false;
}

// Creates the folders of path that are missing.
bool MakeFolders(const std::string& path) {
    // Starts after a leading '/' and stops at the last one, so the file name itself is never made
    // a folder.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (mkdir(path.substr(0, slash).c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Replaces the file (only a regular one) with lines.
bool WriteLines(const std::vector<std::string>& lines, bool crlf) {
    if (!MakeFolders(profilePath) || !PlatformRegularOrMissing(profilePath.c_str())) return false;
    const std::string temporary = profilePath + ".new";
    FILE* out = PlatformFopenRegular(temporary.c_str(), "wb");
    if (out == nullptr) return false;
    bool written = true;
    for (const std::string& line : lines) {
        // After the first failure the && skips further output, and the failure is remembered until
        // the file is closed.
        written = written && fwrite(line.data(), 1, line.size(), out) == line.size() &&
                  fputs(crlf ? "\r\n" : "\n", out) >= 0;
    }
    // fclose comes first so that the file is closed in either case. It also flushes the buffered
    // bytes, so a full disk may show only here.
    if (fclose(out) != 0 || !written) {
        remove(temporary.c_str());
        return false;
    }
    // The temporary file lies in the same folder, so the rename swaps it in as one step and a
    // reader meets either the old file or the new one, never half of one.
    return rename(temporary.c_str(), profilePath.c_str()) == 0;
}

}  // namespace

std::string IniProfileDefaultPath(const std::string& programName) {
    const char* config = getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config && *config) {
        folder = config;
    } else {
        const char* home = getenv("HOME");
        folder = std::string(home ? home : "") + "/.config";
    }
    return folder + "/kvrxtn/" + programName + ".INI";
}

// The file is not touched here; one that is missing or unreadable shows only as defaults in later
// reads.
int IniProfileOpen(const std::string& path) {
    profilePath = path;
    return profilePath.empty() ? 0 : 1;
}

void IniProfileClose() { profilePath.clear(); }

int IniProfileGetInt(const std::string& section, const std::string& key, int defaultValue) {
    std::string value;
    if (!Lookup(section, key, &value)) return defaultValue;
    const char* text = value.c_str();
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    long long number = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Digits stop counting once the number is past the int range, which keeps long long from
        // overflowing while the clamps below still see a value that is too large. "99999999999"
        // stops at 9999999999 and becomes 2147483647.
        if (number <= 0x80000000LL) number = number * 10 + (*text - '0');
    }
    if (negative) number = -number;
    if (number > 0x7FFFFFFFLL) number = 0x7FFFFFFFLL;
    if (number < -0x80000000LL) number = -0x80000000LL;
    return static_cast<int>(number);
}

std::string IniProfileGetString(const std::string& section, const std::string& key, const std::string& defaultValue) {
    std::string value;
    return Lookup(section, key, &value) ? value : defaultValue;
}

int IniProfileWriteInt(const std::string& section, const std::string& key, int value) {
    return IniProfileWriteString(section, key, std::to_string(value));
}

int IniProfileWriteString(const std::string& section, const std::string& key, const std::string& value) {
    // A line end inside a name or value would make lines of its own.
    for (const std::string* text : {&section, &key, &value}) {
        if (text->find_first_of("\r\n") != std::string::npos) return 0;
    }
    if (profilePath.empty()) return 0;
    // Stays false for a new or empty file, which therefore gets LF line ends. In a file with mixed
    // line ends, all lines are written back with the first line's kind.
    bool crlf = false;
    std::vector<std::string> lines = ReadLines(&crlf);
    const std::string entry = key + "=" + value;
    size_t begin = 0, end = 0;
    FindSection(lines, section, &begin, &end);
    if (begin == lines.size()) {
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
        return WriteLines(lines, crlf) ? 1 : 0;
    }
    std::string name, old;
    // The value end stands for "no such key yet", as the loop can only assign smaller indexes.
    size_t at = end;
    for (size_t i = begin; i < end; ++i) {
        if (EntryOf(lines[i], &name, &old) && SameName(name, key)) at = i;
    }
    if (at < end) {
        lines[at] = entry;
    } else {
        // Goes right behind the section's last entry, pushing later blank lines and sections down
        // by one.
        lines.insert(lines.begin() + static_cast<long>(end), entry);
    }
    return WriteLines(lines, crlf) ? 1 : 0;
}
