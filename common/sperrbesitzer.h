#pragma once

#include <QString>
#include <climits>
#include <cstdint>
#include <sys/types.h>

namespace pv {

// The owner a lock file names, read with system calls alone: no Qt, no
// allocation, so that a thread running while exit() destroys static objects
// and a signal handler may read it. Only a regular file is read, never
// through a link, and a FIFO put there cannot make the read wait.
//
// Programs write the process id in digits on the first line, padded with
// blanks or zeros (serial tools, terminal programs), or as a binary 4-byte
// int (old programs). Qt's lock files add the name of the program's file on
// the second line, then the host.
//
// A lock file is small: Qt's takes less than 1 KiB, the others a line. One
// larger than kSperreHoechstens, or no regular file at all (a link, a FIFO,
// a folder), is no lock any program wrote (`keineSperre`): no running
// program holds it, yet it keeps every program from putting its lock
// there, so it counts as held by whoever put it there. Like one this user
// may not read (held by an owner that cannot be known, who may run), it is
// neither read further nor handed to Qt, whose reader would read all of it
// (a sparse file of gigabytes) or wait on it. This is the one verdict on a
// lock's place for the program folder's lock and the serial ports' alike.
constexpr int64_t kSperreHoechstens = 4096;

struct Sperrbesitzer {
  int64_t pid = 0;       // 0: none could be read
  bool mitName = false;  // the lock carries a program name
  char name[PATH_MAX] = {};  // that name as Qt reads it
  char rechner[256] = {};    // the host line of Qt's lock; empty when none
  bool unbekannt = false;    // held by an unknown owner (see above)
  bool keineSperre = false;  // of those, no lock at all: no regular file, or far too large
  uid_t eigentuemer = 0;     // the user who owns what is at the path
  mode_t modus = 0;          // what is at the path, not followed where it is a link
  int64_t groesse = 0;       // and its size
};
Sperrbesitzer sperrbesitzerLesen(const char* pfad);

// Whether the lock's owner runs. A lock that carries a program name is
// judged as Qt judges it, so that the open agrees: its process must run
// under that name (the file name of /proc/<pid>/exe; a name that is a link
// counts as the file name of its target), else its id was given anew. A
// process whose program cannot be read (another user's) still counts as
// the owner, where Qt would take the lock: no lock of a running process is
// taken unseen. A lock without a name is held while any process has its id.
// One of an unknown owner is always held.
bool sperrbesitzerLaeuft(const Sperrbesitzer& besitzer);

// The file name of the program the process `pid` runs, into `puffer`;
// false when it cannot be read.
bool programmName(int64_t pid, char* puffer, size_t groesse);

// What lies at a lock's place that is no lock (`keineSperre`), in words for
// a box: "eine benannte Pipe (FIFO)", "eine Datei von 8,00 GiB".
QString keineSperreText(const Sperrbesitzer& besitzer);

// The name of the user `uid`, for a message; the number where the system
// knows no name.
QString benutzerName(uid_t uid);

// The lock files this process may hold, for an end that cannot leave
// through their owners (the deadline, a forced end): a serial port's, and
// the program folder's, which may lie on a file system that no longer
// answers. Kept by the main thread: a path once noted stays noted.
enum class Sperrart { Port, Ordner };
void sperrdateiMerken(const QString& datei, Sperrart art);
// Removes those of them of kind `art` whose lock names this process. Safe in
// a signal handler. A lock released and taken by another process between the read
// of its owner and the removal would go too: only ends that cannot release
// their locks themselves come here.
void eigeneSperrenEntfernen(Sperrart art);

}  // namespace pv
