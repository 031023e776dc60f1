#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// Reading and writing whole files without blocking and without harm to what
// stands at the path. Every file the program writes (layouts, the crystal
// table, the exported pictures) goes through write().
namespace SafeFile {

// How a read ended.
enum class ReadEnd {
    Read,       // the whole file is in bytes
    OpenFailed, // err says why
    NotRegular, // a folder, a device, a pipe or a socket
    WouldBlock, // a read that would have waited
    Failed,     // a read failed; err says why
    TooLarge,   // more than the limit, or a file that never ends
};

// Reads the whole file into bytes, at most limit bytes. Only a regular file
// is read (checked on the opened descriptor, so a path that is swapped for
// a pipe after a check cannot block the open); neither the open nor a read
// blocks. bytes is empty unless the read ends with Read.
ReadEnd read(const QString& path, qint64 limit, QByteArray& bytes, int& err);

// Writes bytes to the file, so that a failed write leaves an existing file
// whole:
// - only a regular file (after following symbolic links) or a new name is
//   written; a device, a pipe or a folder is refused without being opened,
//   so that nothing blocks, and so is a file without write permission, also
//   for root;
// - the new content goes to a complete temporary copy next to the file,
//   which then replaces it and takes the old file's mode bits, and its owner
//   and group where the system allows it, and its extended attributes;
// - a file with more than one hard link is written in place, so that all
//   its names keep one content; if that write fails, the old content is
//   written back, and if that fails too, the message says that the file may
//   be mixed and names the complete copy, which is kept.
// False with a message giving the system's reason.
bool write(const QString& path, const QByteArray& bytes, QString& error);

// A write in two steps, for a set of files that is written all or nothing:
// prepare() makes the complete temporary copy of each (every check and
// every byte of write() that can fail on a full disk), commit() then puts
// each in place. A prepared file that is never committed leaves no trace.
class Pending {
public:
    Pending();
    ~Pending();
    Pending(Pending&& other) noexcept;
    Pending& operator=(Pending&& other) noexcept;
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;

    // The path it was prepared for; whether a file was there.
    QString path() const;
    bool replaces() const;
    // The temporary copy goes.
    void drop();

    struct Data;

private:
    friend bool prepare(const QString&, const QByteArray&, Pending&, QString&);
    friend bool commit(Pending&, QString&);
    std::unique_ptr<Data> d;
};
// The first step of write(): false with the message write() gives, and
// nothing left behind.
bool prepare(const QString& path, const QByteArray& bytes, Pending& pending, QString& error);
// The second: the copy replaces the file (or goes into a hard-linked file);
// false with the message write() gives.
bool commit(Pending& pending, QString& error);

// Whether a path is a regular file (after symbolic links) or nothing at all
// yet: what may be read and written as a file. Looks without opening.
bool regularOrAbsent(const QString& path);

// The system's text for an error number.
QString reason(int err);

// The steps of a write at which a test can make the system fail, where a
// real disk cannot be told to fail on cue.
enum class Step { CopyWrite, CopySync, InPlaceWrite, InPlaceSync, Rollback, Close, Rename };
// Returns the error number that a step fails with, or 0 to let it run.
using FaultHook = int (*)(Step step);
// Puts a hook in place (nullptr removes it); for tests only.
void setFaultHook(FaultHook hook);

}
