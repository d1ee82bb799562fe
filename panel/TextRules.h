#pragma once
// Small text rules of the panel: lower-casing, name and path parts.
#include <string>

namespace textrules {

// A to Z become a to z; every other character stays.
std::string LowerCase(std::string text);
bool StartsWith(const std::string& text, const std::string& word);
// The slot or parameter digit that ends a widget name; any other last character gives 0.
int IndexFromName(const std::string& name);
// Everything before the last slash or backslash ("" when there is none; the root keeps its slash).
std::string DirectoryPart(const std::string& path);
// The text after the last ".", unless a slash or backslash follows that dot ("" then).
std::string Extension(const std::string& path);

}  // namespace textrules
