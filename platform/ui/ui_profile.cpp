#include "platform/ui/ui_profile.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string profilePath;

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
    if (text.empty() || text[0] != '[' || close == std::string::npos) return false;
    *name = Trim(text.substr(1, close - 1));
    return true;
}

// The key and value of a "key=value" line; false for other lines and comments.
bool EntryOf(const std::string& line, std::string* key, std::string* value) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos || Trim(line).rfind(';', 0) == 0) return false;
    *key = Trim(line.substr(0, equals));
    *value = Trim(line.substr(equals + 1));
    return true;
}

std::vector<std::string> ReadLines() {
    std::vector<std::string> lines;
    std::ifstream in(profilePath);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Where section begins (its "[...]" line) and ends (one past its last entry);
// begin is lines.size() when there is no such section.
void FindSection(const std::vector<std::string>& lines, const std::string& section, size_t* begin, size_t* end) {
    std::string name, key, value;
    *begin = *end = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (SectionOf(lines[i], &name)) {
            if (*begin != lines.size()) return;
            if (SameName(name, section)) *begin = *end = i + 1;
        } else if (*begin != lines.size() && EntryOf(lines[i], &key, &value)) {
            *end = i + 1;
        }
    }
}

bool Lookup(const std::string& section, const std::string& key, std::string* value) {
    const std::vector<std::string> lines = ReadLines();
    size_t begin = 0, end = 0;
    FindSection(lines, section, &begin, &end);
    std::string name;
    for (size_t i = begin; i < end; ++i) {
        if (EntryOf(lines[i], &name, value) && SameName(name, key)) return true;
    }
    return false;
}

bool WriteLines(const std::vector<std::string>& lines) {
    const wxFileName file(wxString::FromUTF8(profilePath));
    wxLogNull quiet;  // a failed write is reported by the result, never by a log box
    if (!file.DirExists() && !wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) return false;
    const std::string temporary = profilePath + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const std::string& line : lines) out << line << '\n';
        if (!out.flush()) return false;
    }
    return rename(temporary.c_str(), profilePath.c_str()) == 0;
}

}  // namespace

wxString UiProfileDefaultPath(const wxString& programName) {
    wxString folder;
    if (!wxGetEnv("XDG_CONFIG_HOME", &folder) || folder.empty()) folder = wxGetHomeDir() + "/.config";
    return folder + "/kvrxtn/" + programName + ".INI";
}

int UiProfileOpen(const wxString& path) {
    profilePath = path.utf8_string();
    return profilePath.empty() ? 0 : 1;
}

void UiProfileClose() { profilePath.clear(); }

int UiProfileGetInt(const wxString& section, const wxString& key, int defaultValue) {
    std::string value;
    if (profilePath.empty() || !Lookup(section.utf8_string(), key.utf8_string(), &value)) return defaultValue;
    char* end = nullptr;
    const long number = strtol(value.c_str(), &end, 10);
    return end != value.c_str() ? static_cast<int>(number) : defaultValue;
}

wxString UiProfileGetString(const wxString& section, const wxString& key, const wxString& defaultValue) {
    std::string value;
    if (profilePath.empty() || !Lookup(section.utf8_string(), key.utf8_string(), &value)) return defaultValue;
    return wxString::FromUTF8(value);
}

int UiProfileWriteInt(const wxString& section, const wxString& key, int value) {
    return UiProfileWriteString(section, key, wxString::Format("%d", value));
}

int UiProfileWriteString(const wxString& section, const wxString& key, const wxString& value) {
    if (profilePath.empty()) return 0;
    std::vector<std::string> lines = ReadLines();
    const std::string keyText = key.utf8_string();
    const std::string entry = keyText + "=" + value.utf8_string();
    size_t begin = 0, end = 0;
    FindSection(lines, section.utf8_string(), &begin, &end);
    if (begin == lines.size()) {
        lines.push_back("[" + section.utf8_string() + "]");
        lines.push_back(entry);
        return WriteLines(lines) ? 1 : 0;
    }
    std::string name, old;
    size_t at = end;
    for (size_t i = begin; i < end; ++i) {
        if (EntryOf(lines[i], &name, &old) && SameName(name, keyText)) at = i;
    }
    if (at < end) {
        lines[at] = entry;
    } else {
        lines.insert(lines.begin() + static_cast<long>(end), entry);
    }
    return WriteLines(lines) ? 1 : 0;
}
