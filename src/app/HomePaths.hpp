#pragma once
// Paths shown relative to the user's home folder ("~/proj") and "~" turned
// back into the home folder.
#include <string>

// A path for display: the home folder written as "~" when the path lies
// under it ($HOME, else $USERPROFILE), otherwise the path unchanged. Results
// are cached per thread (at most 512 entries, then the cache is emptied).
std::string abbreviateHomePath(const std::string& path);
// "~", "~" joined with the path relative to `home`, or empty when the path
// is not under `home`.
std::string tildeRelativePath(const std::string& path, const std::string& home);
// A leading "~" replaced by $HOME (only HOME is consulted); otherwise the
// path unchanged.
std::string expandHomeTilde(const std::string& path);

// Entries in the calling thread's abbreviation cache (for tests).
std::size_t homePathCacheSize();
