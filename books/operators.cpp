/*
 * Writes and reads the operator rows of jxc_admin; each write returns a refusal text, or an empty
 * one when the write was made. Add and modify validate the fields first, then open a Transaction,
 * check again inside it that the named role still exists, write, commit and call rightsChanged.
 * Modify also carries a rename into the comma-terminated operator lists of jxc_ckxx within the
 * same transaction. Copy reads a row into a CopiedOperator; paste writes it back under a new code.
 * Password checking matches every row with the given name and rewrites a stored hash of the older
 * form on its first match.
 */
#include "books/operators.h"
#include "base/password.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/rights.h"
#include "books/row_stamp.h"
#include "books/serials.h"

namespace
{
QString checkFields(const OperatorFields &f, const QString &exceptId)
{
    // The trimmed name is what is checked; the duplicate test compares its sqlSafeName form, the
    // same form the writes store.
    const QString name = f.name.trimmed();
    if (name.isEmpty()) return QStringLiteral("用户名称必须填写！");
    // The two password fields are compared after trimming, so two blank fields pass; modify then
    // keeps the stored password.
    if (f.pwd1.trimmed() != f.pwd2.trimmed()) return QStringLiteral("两次密码输入不一致！");
    // With exceptId the operator's own row is left out, so saving him under his unchanged name is
    // no duplicate.
    const QString dup =
        exceptId.isEmpty()
            ? queryScalar(QStringLiteral("select a_name from jxc_admin where a_name=?"), {sqlSafeName(name)})
            : queryScalar(QStringLiteral("select a_name from jxc_admin where a_name=? and id<>?"),
                          {sqlSafeName(name), exceptId});
    if (!dup.isEmpty()) return QStringLiteral("用户名称不能重复！");
    return {};
}
// The role a save names, read inside the save's transaction: another
// workstation may have deleted it while the dialog was open, and an operator
// without his role row is neither listed nor granted anything.
QString roleGoneRefusal(const QString &roleSn)
{
    if (queryScalar(QStringLiteral("select r_sn from jxc_role where r_sn=?"), {roleSn}).isEmpty())
        return kRoleGoneMessage;
    return {};
}
} // namespace

QString addOperator(const OperatorFields &f)
{
    // Field checks run before the Transaction opens; only the role check needs the write lock.
    const QString refusal = checkFields(f, {});
    if (!refusal.isEmpty()) return refusal;
    Transaction tx(db());
    const QString gone = roleGoneRefusal(f.roleSn);
    if (!gone.isEmpty()) return gone;
    // The code is taken inside the transaction, so two workstations adding at once do not take the
    // same a_sn.
    const QString sn = nextSerial(QStringLiteral("jxc_admin"), QStringLiteral("a_sn"));
    // The password is hashed from pwd1 untrimmed; the zeros write the new operator as not
    // disabled.
    execSql(QStringLiteral(
                "insert into jxc_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd,a_pos,a_jy,a_jyt) values (?,?,?,?,?,0,0,0)"),
            {sn, sqlSafeName(f.name.trimmed()), f.roleSn, f.zreoje, hashPassword(f.pwd1)});
    tx.commit();
    rightsChanged();
    return {};
}

QString renameInOperatorList(const QString &list, const QString &oldName, const QString &newName)
{
    // For example "Li,Wang," splits into "Li", "Wang" and "", and renaming "wang" to "Zhao" gives
    // "Li,Zhao,".
    QStringList entries = list.split(QLatin1Char(','));
    // the text after the last comma is no entry (normally empty)
    for (int i = 0; i + 1 < entries.size(); ++i)
        if (entries[i].compare(oldName, Qt::CaseInsensitive) == 0) entries[i] = newName;
    return entries.join(QLatin1Char(','));
}

namespace {
const EditedRow kEdited{QStringLiteral("jxc_admin"),
                        {QStringLiteral("a_name"), QStringLiteral("r_sn"), QStringLiteral("a_zreoje"),
                         QStringLiteral("a_pwd"), QStringLiteral("a_jy"), QStringLiteral("a_jyt")},
                        QStringLiteral("id")};
} // namespace

QString operatorStamp(const QString &id) { return kEdited.stamp(id); }

QString modifyOperator(const QString &id, const OperatorFields &f, const QString &seen)
{
    const QString refusal = checkFields(f, id);
    if (!refusal.isEmpty()) return refusal;
    Transaction tx(db());
    // Read under the transaction, so the stored role and password hash used below are the current
    // ones.
    const ResultSet row = openSelect(QStringLiteral("select a_sn,a_name,r_sn,a_pwd from jxc_admin where id=?"), {id});
    if (row.isEmpty()) return QStringLiteral("该操作员已被删除！");
    // A role move or a disabling another workstation saved meanwhile is not undone.
    const QString changed = kEdited.changedRefusal(seen, id);
    if (!changed.isEmpty()) return changed;
    // The built-in operator keeps his stored role, whatever the dialog sent.
    const bool builtIn = row.text(0, 0) == kBuiltInOperator;
    const QString oldName = row.text(0, 1);
    const QString newName = sqlSafeName(f.name.trimmed());
    const QString roleSn = builtIn ? row.text(0, 2) : f.roleSn;
    const bool disabled = !builtIn && f.disabled;
    // A blank password field keeps the stored hash unchanged; otherwise pwd1 is hashed as typed.
    const QString pwd = f.pwd1.trimmed().isEmpty() ? row.text(0, 3) : hashPassword(f.pwd1);
    // The role is checked after the choice above, so even the built-in operator's kept role must
    // still exist.
    const QString gone = roleGoneRefusal(roleSn);
    if (!gone.isEmpty()) return gone;
    // a_jy and a_jyt are both written from the same disabled flag.
    execSql(QStringLiteral("update jxc_admin set a_name=?,r_sn=?,a_zreoje=?,a_pwd=?,a_jy=?,a_jyt=? where id=?"),
            {newName, roleSn, f.zreoje, pwd, disabled ? 1 : 0, disabled ? 1 : 0, id});
    if (oldName != newName) {
        // The "like" only narrows the rows: "%Wang,%" also matches an entry such as "XWang,", so
        // each list is compared entry by entry and written only when it changed.
        const ResultSet wh = openSelect(QStringLiteral("select id,ck_aname from jxc_ckxx where ck_aname like ?"),
                                        {QLatin1Char('%') + oldName + QStringLiteral(",%")});
        for (int r = 0; r < wh.rowCount(); ++r) {
            const QString list = wh.text(r, 1), renamed = renameInOperatorList(list, oldName, newName);
            if (renamed != list)
                execSql(QStringLiteral("update jxc_ckxx set ck_aname=? where id=?"), {renamed, wh.text(r, 0)});
        }
    }
    tx.commit();
    rightsChanged();
    return {};
}

QString operatorDeleteRefusal(const QString &sn, const QString &name)
{
    // One row at most from each of the two document tables; any operator name found there refuses
    // the delete.
    if (!queryScalar(QStringLiteral("select a_name from (select a_name from jxc_jhd where a_name=? limit 1) union "
                                    "select a_name from (select a_name from jxc_lsxsd where a_name=? limit 1)"),
                     {name, name})
             .isEmpty())
        return QStringLiteral("该操作员已发生过业务，不能删除！");
    // The built-in check comes second, so a built-in operator with documents gets the documents
    // refusal.
    if (sn == kBuiltInOperator) return QStringLiteral("内置系统管理员不能删除！");
    return {};
}

QString deleteOperator(const QString &sn)
{
    Transaction tx(db());
    // asked again under the write lock: the operator may have entered a
    // document at another workstation while the question was on screen
    const QString name = queryScalar(QStringLiteral("select a_name from jxc_admin where a_sn=?"), {sn});
    const QString refusal = operatorDeleteRefusal(sn, name);
    if (!refusal.isEmpty()) return refusal;
    execSql(QStringLiteral("delete from jxc_admin where a_sn=?"), {sn});
    tx.commit();
    rightsChanged();
    return {};
}

CopiedOperator copyOperator(const QString &id)
{
    const ResultSet row =
        openSelect(QStringLiteral("select a_name,r_sn,a_pwd,a_zreoje from jxc_admin where id=?"), {id});
    CopiedOperator c;
    // A missing row gives an empty copy with zero round-off.
    if (row.isEmpty()) return c;
    c.name = QStringLiteral("复制 ") + row.text(0, 0);
    c.roleSn = row.text(0, 1);
    // The stored hash is copied as it is, so the pasted operator signs in with the same password.
    c.storedPwd = row.text(0, 2);
    c.zreoje = row.num(0, 3);
    return c;
}

QString pasteOperator(const CopiedOperator &c, QString *refusal)
{
    Transaction tx(db());
    const QString gone = roleGoneRefusal(c.roleSn);
    if (!gone.isEmpty()) {
        if (refusal) *refusal = gone;
        return {};
    }
    const QString sn = nextSerial(QStringLiteral("jxc_admin"), QStringLiteral("a_sn"));
    execSql(QStringLiteral(
                "insert into jxc_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd,a_pos,a_jy,a_jyt) values (?,?,?,?,?,0,0,0)"),
            {sn, c.name + sn, c.roleSn, c.zreoje, c.storedPwd});
    tx.commit();
    return sn;
}

OperatorRow checkOperatorPassword(const QString &name, const QString &typed)
{
    const ResultSet rs =
        openSelect(QStringLiteral("select id,a_sn,a_name,r_sn,a_pwd from jxc_admin where a_name=? order by id"), {name});
    for (int r = 0; r < rs.rowCount(); ++r) {
        const PasswordCheck c = checkPassword(typed, rs.text(r, QStringLiteral("a_pwd")));
        if (!c.ok) continue;
        if (c.rehash) {
            // A hash of the older form is rewritten at its first match.
            try {
                // Runs outside any Transaction; a failing write is swallowed so the sign-in still
                // succeeds.
                execSql(QStringLiteral("update jxc_admin set a_pwd=? where id=?"),
                        {hashPassword(typed), rs.text(r, QStringLiteral("id"))});
            } catch (const SqlError &) {
                // a book opened read-only keeps the older form until next time
            }
        }
        return {rs.text(r, QStringLiteral("a_sn")), rs.text(r, QStringLiteral("a_name")), rs.text(r, QStringLiteral("r_sn"))};
    }
    // No match gives an empty row, whose found() is false.
    return {};
}
