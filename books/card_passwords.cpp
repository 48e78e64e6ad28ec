#include "books/card_passwords.h"
#include "base/password.h"
#include "base/text_safe.h"
#include "books/data_module.h"

namespace members {

QString cardPasswordValue(const QString &typed) { return hashPassword(typed, PasswordCost::Card); }

bool checkCardPassword(const QString &hySn, const QString &typed)
{
    const QString stored = db().scalar(QStringLiteral("select hy_mm from jxc_hyxx where hy_sn=?"), {hySn});
    bool ok = false;
    bool rewrite = false;
    if (stored.startsWith(QLatin1Char('$'))) {
        const PasswordCheck c = checkPassword(typed, stored, PasswordCost::Card);
        ok = c.ok;
        rewrite = c.rehash;
    }
    if (!ok && !stored.startsWith(QLatin1String("$argon2"))) {
        // A card password stored as typed by an older release: compared as it stands.
        const QString t = typed.trimmed();
        ok = stored == t || stored == sqlSafeName(t);
        rewrite = ok;
    }
    // Only a stored password is renewed as a hash: "no password" stays as it is.
    if (ok && rewrite && passwordIsSet(stored))
        db().exec(QStringLiteral("update jxc_hyxx set hy_mm=? where hy_sn=?"), {cardPasswordValue(typed), hySn});
    return ok;
}

} // namespace members
