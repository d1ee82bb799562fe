/*
 * Character and string rules used by the panel for widget names and file paths. Each function
 * works on its argument alone and shares no state, and only ASCII letters, digits, dots, slashes
 * and backslashes are treated specially.
 */
#include "panel/TextRules.h"

namespace textrules {

std::string LowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool StartsWith(const std::string& text, const std::string& word) {
    return text.size() >= word.size() && text.compare(0, word.size(), word) == 0;
}

int IndexFromName(const std::string& name) {
    if (name.empty()) return 0;
    char last = name.back();
    // Only the last character is read, so a name ending in "12" gives 2.
    return last >= '0' && last <= '9' ? last - '0' : 0;
}

std::string DirectoryPart(const std::string& path) {
    std::size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos) return "";
    if (cut == 0) return path.substr(0, 1);
    if (cut == 2 && path[1] == ':') return path.substr(0, 3);  // a drive root keeps its separator
    return path.substr(0, cut);
}

std::string Extension(const std::string& path) {
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos) return "";
    // A dot inside a folder name, as in "a.b/c", gives no extension.
    if (path.find_first_of("/\\", dot) != std::string::npos) return "";
    return path.substr(dot + 1);
}

}  // namespace textrules
