#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace pv {

// Rescued values the start tells the user of. An end from outside (a
// signal, the session's end, the display gone) puts a recording's values
// that were not saved into a file of a rescue name of its own,
// "pvsave-N.tmp" (sicherheitsdateiAblegen), which nothing the program
// writes replaces. Nobody may see the line on standard error that names the
// file, so the next start tells of each such file once, in a box.

// A rescue found: the file, its number (rettungsnummer), when it was
// written (its modification time), and the number of values its header
// gives; none where that cannot be read.
struct Gerettet {
  QString datei;
  qint64 nummer = 0;
  QDateTime zeit;
  std::optional<int32_t> werte;
};

class Rettungsmeldung {
 public:
  // `ordner`: the folders whose rescues count (rettungsordner);
  // `gemeldetListe`: the file that remembers the rescues told of.
  Rettungsmeldung(QStringList ordner, QString gemeldetListe);

  // Every rescue there is now, the newest first: by number, then by time.
  QList<Gerettet> alle() const;
  // Those of `alle` not told of yet.
  QList<Gerettet> neue(const QList<Gerettet>& alle) const;
  // Remembers `alle` as told of, with those told of before that are still
  // there as they were (rescues in folders not looked at now: another
  // program folder's); rescues gone since are forgotten. False when the
  // list could not be written, with the system's error number in `fehler`
  // where given.
  bool gemeldet(const QList<Gerettet>& alle, int* fehler = nullptr) const;

  // The box: how many values were rescued, when and where, and whether the
  // newest file is to be opened now.
  static QString text(const QList<Gerettet>& neue);

 private:
  QStringList ordner_;
  QString gemeldetListe_;
};

// At the start: tells of the rescues not told of yet in every folder that
// may hold this user's rescues (rettungsordner), in one box, and hands the
// newest to `oeffnen` where the user wants it opened. A rescue of an
// earlier version, the safety file that a file ".pvsave.gerettet" beside it
// names, takes a rescue name first. The list of those told of belongs to
// the user: it lies in the application data folder under a name of this
// user's own (eigenerDateiname), and is written once the user has answered
// the box; an end that comes while the box is open leaves them untold.
// Where it cannot be written, the error log says so, and the next start
// tells of them again.
void neueRettungenMelden(const std::function<void(const QString&)>& oeffnen);

// Whether `datei` holds values of the program's own saves, not a
// measurement the user saved: a rescue's name, or the safety file's (also
// its per-user name). Such a file is opened without a file name of its own:
// it counts as not saved until the user saves it.
bool istRettung(const QString& datei);

}  // namespace pv
