#pragma once
// Stored passwords: operators' login passwords (jxc_admin.a_pwd) and member
// card passwords (jxc_hyxx.hy_mm) are kept as salted slow hashes, never as the
// typed text.
//
//   hashPassword(text)          the value to store; "" for an empty text, so an
//                               empty column still means "no password set"
//   verifyPassword(text, stored) true when text is the password stored
//   passwordIsSet(stored)        false for the empty column
//
// Callers pass the same form of the typed text to both routines (the login and
// member forms pass the sqlSafeName form). A stored value is 32 characters:
// "$", 11 characters of salt and 20 of PBKDF2-HMAC-SHA256 output, both
// base64url. That fills a_pwd varchar(32); hy_mm is declared varchar(16), a
// width the database does not enforce, so it holds the hash whole as well
// (forms must not cut a stored value to the declared width). Two hashes of one text differ
// (fresh salt each time); compare with verifyPassword, never with '='.
#include <QString>

QString hashPassword(const QString &text);
bool verifyPassword(const QString &text, const QString &stored);
inline bool passwordIsSet(const QString &stored) { return !stored.isEmpty(); }
