#pragma once
// The installed SPICE model library as a section of a deck: index.lib copied
// line by line with every file it names made absolute against the library
// folder, so the deck runs from any working folder.
#include <ostream>
#include <string>

// Appends the section for the library folder (the folder holding index.lib);
// nothing when the folder text is empty.
void inlineModelLibrary(std::ostream& deck, const std::string& libraryRoot);

// The path with every backslash turned into "/", in double quotes.
std::string quoteSpicePath(const std::string& path);
