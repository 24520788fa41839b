#pragma once
// The file of the multi-board assembly open in the program, asked by the
// project code that remembers it between sessions. The assembly store
// installs the source when it is first used; before that no assembly can be
// open and the answer is empty. Any thread.
#include <functional>
#include <string>

namespace OpenAssemblyPath {

void setSource(std::function<std::string()> source);
std::string current();

} // namespace OpenAssemblyPath
