// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <functional>

#include <QByteArray>
#include <QString>

namespace vantelo {

// Writes a new version of a file so that a crash, a full disk or a failed write
// never leaves a half-written file behind: the content goes into a hidden
// temporary file in the target's folder, which replaces the target in one
// rename() on Commit(). A target that is a symbolic link stays one: the file
// it leads to is replaced, in that file's own folder (unless the link itself
// is to be replaced, Links::Replace). Until then, and whenever a step fails,
// the target keeps its old content and the temporary file is removed.
// Temporary files that a killed save left behind are removed by a later save,
// once a minute old.
class AtomicFileWriter {
public:
    enum class Links { Follow, Replace };
    explicit AtomicFileWriter(const QString& targetPath, Links links = Links::Follow);
    ~AtomicFileWriter();  // removes the temporary file unless committed

    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // The temporary file to write into; nullptr when it could not be created.
    std::FILE* file() const { return m_file; }

    // Puts the written content on disk and closes the file, without touching the
    // target yet. Commit() does this itself; calling it first lets a caller learn
    // that the content is safe before it changes anything else.
    bool Finish();

    // Replaces the target with the written content.
    bool Commit();

    // What failed and why, for a log line; empty while nothing has failed.
    const QString& errorText() const { return m_errorText; }

private:
    bool Fail(const char* step);
    void Discard();

    QByteArray m_target;     // the target path in the file system's encoding
    QByteArray m_temporary;  // empty while no temporary file exists
    std::FILE* m_file = nullptr;
    QString m_errorText;
};

// Appended to the name of a file that is set aside because it could not be read.
inline const QString kUnreadableSuffix = QStringLiteral(".unreadable");

// The file a path leads to through any symbolic links (to the last link's
// target when that does not exist yet); path itself when it is no link.
QString FollowLinks(const QString& path);

// Where ReplaceFileKeepingUnreadable() keeps an unreadable file at path:
// beside the file itself when path is a link to a file of ours, else beside
// path (a link that leads elsewhere is set aside itself).
QString UnreadableCopyPath(const QString& path, const std::function<bool(const QString&)>& canRead);

// Writes the file at path anew: write() puts the content into the given stream
// and returns whether that worked. An existing file that canRead() rejects (a
// hand edit with an error, say) is renamed to UnreadableCopyPath(), replacing an
// older one, just before the new file takes its place, so the user's edits are
// kept. Anything at path that is not a regular file (a folder, a device, a
// pipe) is never read, only set aside the same way. When path is a symbolic
// link, the file it leads to is written only when it is missing, empty or a
// file canRead() accepts; otherwise it is left untouched, the link itself is
// set aside (still leading to the same place) and a plain file takes its
// place. When the new content cannot be written, nothing is changed. The
// folder must exist.
bool ReplaceFileKeepingUnreadable(const QString& path, const std::function<bool(std::FILE*)>& write,
                                  const std::function<bool(const QString&)>& canRead);

// The moments of ReplaceFileKeepingUnreadable() between which a crash leaves
// different files behind: the new content is on disk in its temporary file;
// the old file has been set aside (when unreadable); the new file is in place.
enum class SaveMoment { ContentOnDisk, OldFileChecked, Replaced };

// Called at each moment of every save in this process, so that a test can end
// a save at exactly that point; empty (the default): nothing is called.
void SetSaveMomentObserver(std::function<void(SaveMoment)> observer);

}  // namespace vantelo
