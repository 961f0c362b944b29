#pragma once

#include <QString>

namespace pvtest {

// What another user (nobody) can leave in a program folder that users
// share: the folder `ordner` is made of mode 1777, a file of theirs bears
// the first choice's name `erster`, so that the user's own file takes its
// second-choice name `zweiter`, and there lies a link to "opfer" beside
// it, another file of theirs; both hold "ihres", which must stay so:
//  - Verweis: their own link;
//  - Kette: a link of the user's own that leads on through one of theirs.
// False where it cannot be planted (not root, or no user nobody).
enum class Zweitname { Verweis, Kette };
bool fremdAblegen(const QString& ordner, const QString& erster, const QString& zweiter, Zweitname art);

// The path of "opfer" in `ordner`.
QString opfer(const QString& ordner);

}  // namespace pvtest
