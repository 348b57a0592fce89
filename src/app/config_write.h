// Replaces a configuration file whole: the new text is written beside the file, flushed to the
// disk and only then renamed over it, so a full disk, a crash or a failed close leaves the old file
// as it was. A symlink is written through to its target, and the target keeps its permissions.
#pragma once

#include <string>

namespace pm {

// Writes `text` to `file` (through any symlinks). The new file has the old one's mode, never
// wider, and at most 0600 when `secret` (it holds a credential). Returns an error or "".
std::string replaceFileAtomically(const std::string& file, const std::string& text, bool secret);

}  // namespace pm

namespace pm {

// Removes what a save killed half-way left beside `file` ("<file>.tmp-XXXXXX", private, perhaps
// holding the client key); a temporary younger than a minute may be another instance's save.
void removeStaleTemporaries(const std::string& file);

}  // namespace pm
