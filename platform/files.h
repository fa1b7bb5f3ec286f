#pragma once
// File names as the Windows code spells them, and whole-file rewrites that
// never leave a file half written where the folder lets them be made.
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

namespace platform {

// Turns '\' into '/' and, when the file does not exist as spelled, finds an
// existing entry of its folder whose name differs only in letter case.
// Without one the path comes back as spelled (a new file takes that name).
std::string resolvePath(const std::string& path);

std::optional<std::string> readWholeFile(const std::string& path);

// A whole file, or why there is none: `error` is the errno of the failure,
// ENOENT when there is no such file; any other error means a file that
// exists but cannot be read (no permission, an I/O error, a folder).
struct FileText {
    std::optional<std::string> text;
    int error = 0;
    bool missing() const { return !text && error == ENOENT; }
};
FileText readFileText(const std::string& path);

// Writes `data` to a temporary file in the same folder and renames it over
// `path`, so a crash or a full disk leaves the previous contents in place.
// The temporary files that killed processes left in the folder go first.
// The new file keeps the rwx permissions of the file it replaces (never its
// set-user, set-group or sticky bit); a new file is 0644. A file that may
// not be written (0444) is left as it is, though the folder would let the
// rename replace it: false with EACCES. So is one without a write bit when
// root writes, whom no permission keeps out; the writes in place and the
// log's open below refuse such a file to root as well.
// False, with errno telling why, when the new contents could not be written.
// These writes take a file size limit (RLIMIT_FSIZE) as a full disk, EFBIG,
// never as the SIGXFSZ that would end the program in the middle of one.
bool writeFileAtomic(const std::string& path, const std::string& data);

// writeFileAtomic where it can be made, of a file that is missing or may be
// written (one that may not is left as it is); where the folder refuses the
// temporary file or the rename (no right to make an entry in it, or a sticky
// folder keeping another user's file), the file itself is written in place if
// it may be written: only a regular file that the name itself is, never one
// that a link leads to, and never one with a second name (a hard link that
// another user may have planted to a file of the writer's; so a file of the
// user's own with a backup link, `cp -al`, in such a folder is not written
// either). A rewrite that failed otherwise (a full disk, an I/O error) writes
// nothing in place. False, with errno, when nothing was written.
bool writeFileAtomicOrInPlace(const std::string& path, const std::string& data);

// Adds `text` at the end of the file, creating it when absent, by a whole
// rewrite through writeFileAtomic, so that a kill adds all of it or nothing.
// The old lines are those of the file that the name itself is: a link under
// the name is no file to append to.
// A plain append where the folder refuses the rewrite, and where the file may
// be written but not read, to the regular file that the name is, as in
// writeFileAtomicOrInPlace. A file that may not be written is left as it is.
bool appendToFile(const std::string& path, const std::string& text);

// Opens a file for appending as a stream, as a log is kept: a missing one is
// created (0666 less the umask) without following anything; an existing one
// is opened only when it is the regular file that the name itself is, as for
// the writes in place. The open never waits (a pipe under the name). Null,
// with errno, when there is no such file to append to.
std::FILE* openAppendStream(const std::string& path);

// Whether a file name is a temporary file of writeFileAtomic, and of which
// process; 0 when it is not one.
int temporaryFileOwner(const std::string& name);

// Directory of the loaded module (shared library or program) that holds
// `address`, ending with '/'; empty when it cannot be found.
std::string moduleDirectoryOf(const void* address);

} // namespace platform
