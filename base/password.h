#pragma once
// Stored passwords: operators' login passwords (jxc_admin.a_pwd) and member
// card passwords (jxc_hyxx.hy_mm) are kept as salted slow hashes, never as the
// typed text.
//
//   hashPassword(typed)           the value to store: "" for a text of blanks
//                                 only, so an empty column still means "no
//                                 password set"; else an Argon2id string
//                                 ("$argon2id$v=19$m=...") of the typed text
//                                 trimmed of blanks at both ends
//   checkPassword(typed, stored)  whether typed is the password stored, and
//                                 whether the stored value is of the older
//                                 form and should be rewritten with
//                                 hashPassword(typed) now that it was matched
//   passwordIsSet(stored)         false for the empty column
//
// Callers pass the text exactly as typed: no character is replaced, so
// "Se^cr`et!" is a password of its own. The older stored form ("$", 11
// characters of salt and 20 of PBKDF2-HMAC-SHA256 output) hashed the text in
// its sqlSafeName form; it is still accepted, once, until it is rewritten.
// The hash is longer than the declared column widths, which the database
// does not enforce; forms must not cut a stored value. Two hashes of one text
// differ (fresh salt each time); compare with checkPassword, never with '='.
#include <QString>

// How costly the hash of a password is. A login password protects the whole
// book and takes the full interactive cost; a member card password is a short
// code typed at the till and imported by the ten thousand, and takes a
// lighter cost (still salted Argon2id) so that neither the till nor an
// import waits on it.
enum class PasswordCost { Login, Card };

QString hashPassword(const QString &typed, PasswordCost cost = PasswordCost::Login);

struct PasswordCheck {
    bool ok = false;     // the typed text is the password
    bool rehash = false; // ok, and the stored value is of the older form (or of a higher cost than `cost` asks)
};
PasswordCheck checkPassword(const QString &typed, const QString &stored, PasswordCost cost = PasswordCost::Login);
inline bool verifyPassword(const QString &typed, const QString &stored) { return checkPassword(typed, stored).ok; }
inline bool passwordIsSet(const QString &stored) { return !stored.isEmpty(); }

// The older form of a hash (for tests of the rewrite).
QString legacyPasswordHash(const QString &typed);
