/*
 * Validates and writes the expense and income records in jxc_yyfy and manages their types in
 * jxc_fylx. Each writing function first runs the field checks that need no database. It then opens
 * a Transaction, re-reads the rows its input depends on, and throws PostingRefused before any
 * insert, update or delete if one is missing or changed. Commit is reached only after every check
 * has passed. Type renames and deletions go through isBuiltInType and typeUsed, because records
 * name their type by its text.
 */
#include "accounts/expenses.h"
#include "books/row_stamp.h"
#include "accounts/bank_accounts.h"
#include "accounts/record_queries.h"
#include "accounts/vouchers.h"
#include "engine/cash_kinds.h"
#include "engine/expense_audit.h"
#include "engine/post_docs.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/serials.h"
#include "base/text_safe.h"

namespace {

// addRecord writes one of these two names into fy_sc on every record, depending on its side.
const QString kBuiltInExpense = QStringLiteral("费用");
const QString kBuiltInIncome = QStringLiteral("收入");

// The types the postings write by name (records, and the receipts' and
// sales' freight and packing): renamed or deleted, their rows would drop
// out of every list and summary.
bool isBuiltInType(const QString &name)
{
    return name == kBuiltInExpense || name == kBuiltInIncome || name == QStringLiteral("运费") ||
           name == QStringLiteral("包装费");
}

void checkRecord(RecordSide side, const RecordInput &in)
{
    // A zero amount is refused first; the side's sign is added later by storedAmount, so the
    // amount is checked as it was entered.
    if (in.amount == 0) throw PostingRefused(kAmountRequired);
    requireStorableAmount(in.amount, QStringLiteral("金额"));
    if (in.type.trimmed().isEmpty())
        throw PostingRefused(side == RecordSide::Expense ? kTypeMissingExpense : kTypeMissingIncome);
    if (in.staffName.trimmed().isEmpty() || in.staffSn.isEmpty()) throw PostingRefused(kStaffRequired);
    // kAddNewDept is an entry in the department list, not a department, so choosing it counts as
    // choosing none.
    if (in.deptName.trimmed().isEmpty() || in.deptName == kAddNewDept || in.deptSn.isEmpty())
        throw PostingRefused(kDeptRequired);
}

// The lists were filled when the dialog opened. A type, staff member or
// department deleted since at another workstation would leave a record the
// lists never show (they join all three), an account deleted since would take
// money nobody sees: each is refused before the record is written.
void checkChoicesExist(RecordSide side, const RecordInput &in)
{
    if (db().scalar(QStringLiteral("select id from jxc_fylx where fy_lx=? limit 1"), {in.type}).isEmpty())
        throw PostingRefused(side == RecordSide::Expense ? kTypeMissingExpense : kTypeMissingIncome);
    if (db().scalar(QStringLiteral("select id from jxc_user where u_sn=? limit 1"), {in.staffSn}).isEmpty())
        throw PostingRefused(kStaffRequired);
    if (db().scalar(QStringLiteral("select id from jxc_dept where de_sn=? limit 1"), {in.deptSn}).isEmpty())
        throw PostingRefused(kDeptRequired);
    // kNoAccount marks a record that goes into no account, so only a named account has to exist.
    if (in.account != kNoAccount) requireAccount(in.account);
}

// For example, an expense of 120 is stored as -120 and an income of 120 as 120; modifyRecord uses
// the same rule, so an edit keeps the sign.
double storedAmount(RecordSide side, double amount) { return side == RecordSide::Expense ? -amount : amount; }

bool typeUsed(const QString &name)
{
    // A type counts as used once a single record of either side names it.
    return !db().scalar(QStringLiteral("select id from jxc_yyfy where fy_lx=? limit 1"), {name}).isEmpty();
}

} // namespace

QString addRecord(RecordSide side, const RecordInput &in)
{
    // The field checks run before the transaction opens. The existence checks run inside it, in
    // the same transaction as the insert.
    checkRecord(side, in);
    Transaction tx(db());
    checkChoicesExist(side, in);
    const QString rq = voucherDateTime(in.date);
    // The number is drawn inside the transaction, from jxc_yyfy.gl_djh, with the prefix FY or SR
    // and the voucher date.
    const QString djh = nextDocNo(QStringLiteral("jxc_yyfy"), QStringLiteral("gl_djh"),
                                  side == RecordSide::Expense ? QStringLiteral("FY") : QStringLiteral("SR"), rq);
    // fy_chk starts at '0', which makes the record pending; modifyRecord only finds rows that
    // still carry '0'. fy_flag is 1 for an expense and 2 for an income.
    db().exec(QStringLiteral("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,u_sn,de_sn,fy_kmmc,fy_chk,fy_je,fy_note,a_name,"
                             "fy_sc,fy_flag) values (?,?,?,?,?,?,'0',?,?,?,?,?)"),
              {djh, rq, in.type, in.staffSn, in.deptSn, in.account, storedAmount(side, in.amount),
               sqlSafe(in.note.trimmed()), adminName,
               side == RecordSide::Expense ? kBuiltInExpense : kBuiltInIncome,
               side == RecordSide::Expense ? QStringLiteral("1") : QStringLiteral("2")});
    tx.commit();
    return djh;
}

void modifyRecord(RecordSide side, qlonglong id, const RecordInput &in)
{
    checkRecord(side, in);
    Transaction tx(db());
    // A record that has been checked or deleted since gives no number, so the edit is refused.
    const QString djh = db().scalar(QStringLiteral("select gl_djh from jxc_yyfy where id=? and fy_chk='0'"), {id});
    if (djh.isEmpty()) throw PostingRefused(kRecordChangedMeanwhile);
    // A pending row whose number isExpenseRecordNo rejects is refused with kOnlyOwnRecords.
    if (!isExpenseRecordNo(djh)) throw PostingRefused(kOnlyOwnRecords);
    checkChoicesExist(side, in);
    // gl_djh, a_name, fy_sc and fy_flag are not touched, so the number, the creator and the stored
    // side stay as addRecord wrote them.
    db().exec(QStringLiteral("update jxc_yyfy set fy_rq=?,fy_lx=?,u_sn=?,de_sn=?,fy_kmmc=?,fy_je=?,fy_note=? where id=?"),
              {voucherDateTime(in.date), in.type, in.staffSn, in.deptSn, in.account, storedAmount(side, in.amount),
               sqlSafe(in.note.trimmed()), id});
    tx.commit();
}

QString recordId(const QString &djh)
{
    if (djh.isEmpty()) return {};
    // An empty number returns "" without a query; if several rows share a number, the lowest id
    // wins.
    return db().scalar(QStringLiteral("select id from jxc_yyfy where gl_djh=? order by id limit 1"), {djh});
}

void addType(int fx, const QString &name, const QString &note)
{
    // The name is trimmed and passed through sqlSafe before any comparison, so the duplicate check
    // sees the form that will be stored.
    const QString stored = sqlSafe(name.trimmed());
    // The window's type lists carry "全部项目" of their own beside the types.
    if (stored == kAllTypes) throw PostingRefused(kTypeExists);
    Transaction tx(db());
    // Names are checked across both sides, so one name cannot be both an expense type and an
    // income type.
    if (!db().scalar(QStringLiteral("select id from jxc_fylx where fy_lx=? limit 1"), {stored}).isEmpty())
        throw PostingRefused(kTypeExists);
    db().exec(QStringLiteral("insert into jxc_fylx (fy_lx,fy_fx,fy_note) values (?,?,?)"),
              {stored, fx, sqlSafe(note.trimmed())});
    tx.commit();
}

namespace {
// typeStamp returns this row's stamp over fy_lx and fy_note, and changedRefusal compares `seen`
// against it.
const EditedRow kTypeRow{QStringLiteral("jxc_fylx"), {QStringLiteral("fy_lx"), QStringLiteral("fy_note")},
                         QStringLiteral("id")};
} // namespace

QString typeStamp(qlonglong id) { return kTypeRow.stamp(id); }

void modifyType(qlonglong id, const QString &name, const QString &note, const QString &seen)
{
    const QString stored = sqlSafe(name.trimmed());
    if (stored == kAllTypes) throw PostingRefused(kTypeExists);
    Transaction tx(db());
    // Runs before any other read, so a type changed elsewhere is refused with EditedRow's text and
    // nothing is written.
    if (const QString r = kTypeRow.changedRefusal(seen, id); !r.isEmpty()) throw PostingRefused(r);
    // id<>? lets a type keep its own name while only its note changes.
    if (!db().scalar(QStringLiteral("select id from jxc_fylx where fy_lx=? and id<>? limit 1"), {stored, id}).isEmpty())
        throw PostingRefused(kTypeExists);
    const QString old = db().scalar(QStringLiteral("select fy_lx from jxc_fylx where id=?"), {id});
    // Only a real rename is restricted: editing the note of a built-in or used type, with the name
    // left as it was, goes through.
    if (old != stored) {
        if (isBuiltInType(old)) throw PostingRefused(kTypeBuiltInRename);
        if (typeUsed(old)) throw PostingRefused(kTypeInUseRename);
    }
    db().exec(QStringLiteral("update jxc_fylx set fy_lx=?,fy_note=? where id=?"), {stored, sqlSafe(note.trimmed()), id});
    tx.commit();
}

QString typeDeleteRefusal(const QString &name)
{
    // The built-in test comes first, so a built-in type that is also used is refused with
    // kTypeBuiltIn.
    if (isBuiltInType(name)) return kTypeBuiltIn;
    if (typeUsed(name)) return kTypeInUse;
    return {};
}

void deleteType(qlonglong id)
{
    Transaction tx(db());
    // The name is read inside the transaction, so the refusal reflects the type as it stands when
    // it is deleted.
    const QString refusal = typeDeleteRefusal(db().scalar(QStringLiteral("select fy_lx from jxc_fylx where id=?"), {id}));
    if (!refusal.isEmpty()) throw PostingRefused(refusal);
    db().exec(QStringLiteral("delete from jxc_fylx where id=?"), {id});
    tx.commit();
}
