#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <sys/stat.h>
#include <sys/types.h>

namespace pv {

// How every file the program reads or appends to is opened: without
// waiting (a FIFO or a device put at its name never holds the program),
// and used only when it is a regular file.

// Whose file, and through which links.
enum class Herkunft : uint8_t {
  Benannt,  // a file the user named: through any link, anyone's
  Eigene,   // the program's own file of fixed name: only a file of this
            // user's, through this user's links alone
  Fremde,   // another program's file (a lock): anyone's, through no link
};

// Why a file could not be used.
enum class Dateifehler : uint8_t {
  Keiner,
  Fehlt,        // nothing bears the name
  KeinRecht,    // this user may not read or write it
  KeineDatei,   // a folder, a FIFO, a device, or a link that is not followed
  Fremd,        // another user's file or link, where only the user's own counts
  ZuGross,      // more than the bound
  Lesefehler,   // the system failed reading or writing it
};

// The system calls that a file system may lack or fail in, replaceable so
// that tests can try such a file system; each left empty is the real one.
struct Dateisystemaufrufe {
  int (*ordnerOeffnen)(const char* pfad) = nullptr;  // open(O_RDONLY | O_DIRECTORY)
  int (*ordnerSync)(int fd) = nullptr;               // fsync of that folder
  int (*umbenennenOhneErsetzen)(const char* alt, const char* neu) = nullptr;  // renameat2(RENAME_NOREPLACE)
  int (*verknuepfen)(const char* alt, const char* neu) = nullptr;             // link
  ssize_t (*schreiben)(int fd, const void* daten, size_t laenge) = nullptr;   // write, of an append
  int (*schliessen)(int fd) = nullptr;  // close of a file written, which may report a late write error
};
// The ones in place.
const Dateisystemaufrufe& dateisystemaufrufe() noexcept;
// Puts `aufrufe` in place for as long as it lives, then the ones before.
class Dateisystemaufrufersatz {
 public:
  explicit Dateisystemaufrufersatz(const Dateisystemaufrufe& aufrufe);
  ~Dateisystemaufrufersatz();
  Dateisystemaufrufersatz(const Dateisystemaufrufersatz&) = delete;
  Dateisystemaufrufersatz& operator=(const Dateisystemaufrufersatz&) = delete;

 private:
  Dateisystemaufrufe vorher_;
};

// Where the links from a path lead.
enum class Verweisende : uint8_t {
  Ziel,      // to a name that is no link (or bears nothing)
  Fremd,     // to another user's link, where only the user's own are followed
  Unlesbar,  // into a loop, a way too long, or a link that cannot be read
};

// Follows the links from `pfad` as the system follows them, into `ziel`: a
// relative target counts from the folder its link lies in, as reached on
// the way. Every link, or with `nurEigene` only the user's own (running as
// root: root's), stopping at another user's link, which `ziel` then names.
// The one way the program follows links itself. System calls alone, no
// allocation.
Verweisende verweiseFolgen(const char* pfad, char (&ziel)[PATH_MAX], bool nurEigene) noexcept;

// The file at `pfad` opened with `flags` (O_RDONLY, or O_WRONLY | O_APPEND)
// and O_NONBLOCK, once it is a regular file by the rule of `herkunft`; its
// descriptor, or -1 with `fehler` set, and, where `nummer` is given, the
// system's error number of the step that failed there (0 where no system
// call failed: a FIFO, another user's file). `st` receives its status when
// given. System calls alone: safe in a signal handler and while exit() runs.
int dateiOeffnen(const char* pfad, int flags, Herkunft herkunft, Dateifehler& fehler, struct stat* st = nullptr,
                 int* nummer = nullptr) noexcept;

// Reads at most `grenze` bytes of the file at `pfad` into `puffer`; the
// count read, or -1 with `fehler` (and `nummer`, as above) set. A file
// longer than `grenze` gives its first `grenze` bytes and
// Dateifehler::ZuGross. System calls alone, no allocation: safe in a signal
// handler and while exit() runs.
ssize_t dateiLesen(const char* pfad, char* puffer, size_t grenze, Herkunft herkunft, Dateifehler& fehler,
                   int* nummer = nullptr) noexcept;

// More than any file the program reads whole holds (settings, devices,
// sensors): a larger one is no such file.
inline constexpr qint64 kDateiHoechstens = qint64(16) << 20;

// The whole file, read as dateiLesen above reads it; false when it cannot
// be used or holds more than `grenze` bytes (`inhalt` is left empty then).
// `fehler` and `nummer` as above.
bool dateiLesen(const QString& pfad, QByteArray& inhalt, qint64 grenze = kDateiHoechstens,
                Herkunft herkunft = Herkunft::Benannt, Dateifehler* fehler = nullptr, int* nummer = nullptr);

// Writes all `laenge` bytes to `fd`; false when the system took fewer.
bool allesSchreiben(int fd, const char* daten, size_t laenge) noexcept;

// Appends to a file, creating it when missing. Dateifehler::Keiner on
// success: every byte written and the file closed without an error. On
// failure only what this append wrote is taken back (a file it created is
// removed again): another copy's line appended meanwhile stays, and where
// one follows this append's bytes, those stay too. Copies append one after
// the other. Never waits for a FIFO's reader and never writes into one.
// Where `grund` is given, the system's error number of the step that failed
// goes there (ENOSPC: systemfehlerText says "Kein Speicherplatz mehr auf dem
// Gerät"; EROFS at the open: "Schreibgeschütztes Dateisystem"), and 0 where
// none did (a FIFO, another user's file).
Dateifehler anhaengen(const QString& pfad, const QByteArray& inhalt, Herkunft herkunft, int* grund = nullptr);

// Why the file could not be used, in words for a box: the system's own
// ("Schreibgeschütztes Dateisystem") where `nummer` gives them, else those
// of `fehler` ("Zugriff verweigert", "keine gewöhnliche Datei").
QString dateifehlerText(Dateifehler fehler, int nummer = 0);

// What kind of entry a file's mode tells, for a message: "eine Datei",
// "eine benannte Pipe (FIFO)", "ein Ordner", ...
QString dateiart(mode_t modus);

// A name in a shared folder that another user's entry bears.
struct Belegt {
  QString pfad;
  int nummer;  // 0 the first choice, 1 the user's own name, 2 ... the further ones
  struct stat st;
};

// Where this user keeps a file of the program's own whose first choice is
// `pfad`, in a folder that others may share: `pfad` itself; where another
// user's entry (a file, a link, a FIFO, anything) bears it, the user's own
// name beside it, "Name-<uid>.ext" ("ErrLog-0.txt"); where another user's
// entry bears that too, the next free one, "Name-<uid>-2.ext", ... . A file
// of the user's own already kept under one of those names stays there.
// Nothing of the other users' is touched. The one naming rule for every
// file of the program's own.
struct Eigenname {
  QString pfad;               // read and write here
  QList<Belegt> uebergangen;  // the names before it that other users' entries bear
  bool frei = true;           // false: every name is taken, `pfad` is the user's own name
};
Eigenname eigenerName(const QString& pfad);

// Whether the file name `name` is one that the rule gives this user for a
// file of first choice `ersteWahl` (a name too), in any case of letters:
// "ErrLog.txt", "errlog-0.txt", "ErrLog-0-2.txt" for "ErrLog.txt".
bool istEigenerName(const QString& name, const QString& ersteWahl);

// The path of eigenerName. Where the user's own name is taken too, the
// error log says once which entries of whose are passed over and where the
// file goes instead (or that no name is left).
QString eigenerDateiname(const QString& pfad);

// The names passed over, in words: "Pelvaron.ini ist eine Datei des
// Benutzers anna, Pelvaron-0.ini eine benannte Pipe (FIFO) des Benutzers
// nobody". Empty where none is.
QString uebergangenText(const Eigenname& name);

}  // namespace pv
