/*
 * Keeps the account table jxc_yhzh and each account's opening row in the journal jxc_xjyh in step.
 * Adding writes the account and an audited opening row, then recalculates the account's journal
 * from the opening date. Modifying and setOpeningAmount rewrite the opening row's amount or note,
 * move journal rows to a new name and recalculate from the opening date. Deleting removes both
 * only when deleteRefusal returns an empty string. The uniqueness and use checks run after each
 * writer opens its transaction, so they and the writes belong to one transaction.
 */
#include "accounts/bank_accounts.h"
#include "books/row_stamp.h"
#include "accounts/cash_journal_queries.h"
#include "engine/balances.h"
#include "engine/cash_kinds.h"
#include "engine/post_docs.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/serials.h"
#include "base/numbers.h"
#include "ui/dataset.h"

namespace {

// Refuses an empty name or type after trimming, and an opening amount no column can carry. It
// reads no table, so addBankAccount runs it before opening its transaction.
void checkTexts(const BankAccountInput &in)
{
    if (in.name.trimmed().isEmpty()) throw PostingRefused(kAccountNameRequired);
    if (in.type.trimmed().isEmpty()) throw PostingRefused(kAccountTypeRequired);
    requireStorableAmount(in.amount, QStringLiteral("期初金额"));
}

// Another account (id other than `id`) with this name or type, compared as
// stored (the default types carry a trailing blank).
void checkUnique(const BankAccountInput &in, qlonglong id)
{
    // The account lists carry these items of their own beside the accounts.
    if (in.name.trimmed() == kNoAccount || in.name.trimmed() == kAllAccounts) throw PostingRefused(kAccountDuplicate);
    // Matches the trimmed stored name against the trimmed input name, or the trimmed stored type
    // against the input type. addBankAccount passes -1 as the id to leave out, since the new
    // account has none yet.
    const QString hit = db().scalar(
        QStringLiteral("select id from jxc_yhzh where (trim(yh_name)=? or trim(yh_type)=?) and id<>? limit 1"),
        {in.name.trimmed(), in.type.trimmed(), id});
    if (!hit.isEmpty()) throw PostingRefused(kAccountDuplicate);
}

// True when a document, voucher or record names the account.
bool accountUsed(const QString &name)
{
    // Any column listed by accountColumns that holds the name counts as a use; the first hit ends
    // the scan.
    for (const AccountColumn &c : accountColumns()) {
        const QString sql = QStringLiteral("select 1 from %1 where %2=? limit 1").arg(c.table, c.column);
        if (!db().scalar(sql, {name}).isEmpty()) return true;
    }
    // Journal rows count too, except rows of kOpeningKind and kCarriedKind. An account whose only
    // rows are of those two kinds is unused here.
    return !db().scalar(QStringLiteral("select 1 from jxc_xjyh where xj_kmmc=? and xj_dlx<>? and xj_dlx<>? limit 1"),
                        {name, kOpeningKind, kCarriedKind})
                .isEmpty();
}

// Takes the date of the lowest-id opening row, or an empty string when there is none; callers read
// the empty result as "no opening row".
QString openingDate(const QString &name)
{
    return db().scalar(QStringLiteral("select xj_rq from jxc_xjyh where xj_kmmc=? and xj_dlx=? order by id limit 1"),
                       {name, kOpeningKind});
}

} // namespace

void openAccounts(Dataset &q) { q.open(QStringLiteral("select * from jxc_yhzh order by id")); }

QString addBankAccount(const BankAccountInput &in)
{
    checkTexts(in);
    // The uniqueness check runs inside the same transaction as both inserts.
    Transaction tx(db());
    checkUnique(in, -1);
    const QString name = in.name.trimmed(), note = in.note.trimmed();
    // insertWithSerial writes the account row and yields the serial code that this function
    // returns.
    const QString sn = insertWithSerial(QStringLiteral("jxc_yhzh"), QStringLiteral("yh_sn"),
                                        {QStringLiteral("yh_type"), QStringLiteral("yh_name"), QStringLiteral("yh_zje"),
                                         QStringLiteral("yh_note")},
                                        {in.type.trimmed(), name, in.amount, note});
    // The opening row is written already audited (xj_chk '1') with kOpeningKind. xj_je and xj_ljje
    // both start at the opening amount until recalcXjyh recomputes the running balance.
    db().exec(QStringLiteral("insert into jxc_xjyh (gl_djh,u_name,ghs_sn,ghs_name,ck_name,xj_rq,xj_chk,xj_dlx,xj_je,"
                             "xj_ljje,xj_kmmc,xj_note,a_name) values ('','','','','',?,'1',?,?,?,?,?,?)"),
              {in.openingDate, kOpeningKind, in.amount, in.amount, name, note, adminName});
    // Nothing else of this name can be in the journal, but a row left by an
    // account of the same name deleted long ago would be: count it in.
    recalcXjyh(name, in.openingDate);
    tx.commit();
    return sn;
}

// Looks only at the journal through accountHasBusiness; references in other tables are not
// consulted here.
bool onlyOpeningRow(const QString &name) { return !accountHasBusiness(name); }

bool hasOpeningRow(const QString &name) { return !openingDate(name).isEmpty(); }

// The name is looked up as given, not trimmed, so it must equal yh_name exactly; a blank name is
// refused first.
void requireAccount(const QString &name)
{
    if (name.trimmed().isEmpty()) throw PostingRefused(kChooseAccount);
    if (db().scalar(QStringLiteral("select id from jxc_yhzh where yh_name=? limit 1"), {name}).isEmpty())
        throw PostingRefused(kAccountMissing.arg(name));
}

// impossibleNumber returns an empty string for a usable amount; otherwise it returns the refusal
// text naming `where`.
void requireStorableAmount(double amount, const QString &where)
{
    const QString bad = impossibleNumber(amount, where);
    if (!bad.isEmpty()) throw PostingRefused(bad);
}

// Any journal row not of kOpeningKind counts, including rows of kCarriedKind, unlike accountUsed.
bool accountHasBusiness(const QString &name)
{
    return !db().scalar(QStringLiteral("select id from jxc_xjyh where xj_kmmc=? and xj_dlx<>? limit 1"),
                        {name, kOpeningKind})
                .isEmpty();
}

namespace {
// Names the table, the columns the modify dialog edits and the key. Its stamp of a row is what
// modifyBankAccount compares with `seen` to notice a change made meanwhile.
const EditedRow kEdited{QStringLiteral("jxc_yhzh"),
                        {QStringLiteral("yh_type"), QStringLiteral("yh_name"), QStringLiteral("yh_note"),
                         QStringLiteral("yh_zje")},
                        QStringLiteral("id")};
} // namespace

QString bankAccountStamp(qlonglong id) { return kEdited.stamp(id); }

void modifyBankAccount(qlonglong id, const BankAccountInput &in, bool withAmount, const QString &seen)
{
    Transaction tx(db());
    // The row is read after the transaction opens, so the checks below belong to the same
    // transaction as the writes.
    const ResultSet cur = db().select(QStringLiteral("select yh_name from jxc_yhzh where id=?"), {id});
    if (cur.isEmpty()) throw PostingRefused(kAccountGone);
    // A non-empty result means the stamp shown to the dialog no longer holds; the refusal comes
    // before any write.
    if (const QString r = kEdited.changedRefusal(seen, id); !r.isEmpty()) throw PostingRefused(r);
    checkTexts(in);
    const QString oldName = cur.text(0, 0);
    // The test uses the stored name, so the cash account is refused whatever new name is typed.
    if (oldName == kCashAccount) throw PostingRefused(kCashNoModify);
    checkUnique(in, id);
    const QString name = in.name.trimmed(), note = in.note.trimmed();
    const bool renamed = name != oldName;
    // Only journal rows follow a rename below, not the tables listed by accountColumns, so a
    // rename is refused once anything there, or a journal row other than an opening or
    // kCarriedKind row, names the old name.
    if (renamed && accountUsed(oldName)) throw PostingRefused(kAccountInUseRename);
    // The amount is only offered while the opening row is the account's only
    // row; business booked meanwhile elsewhere must not make it vanish unsaid.
    if (withAmount && accountHasBusiness(oldName)) throw PostingRefused(kOpeningHasBusiness);
    // Without withAmount the stored yh_zje stays as it was, whatever in.amount holds.
    if (withAmount)
        db().exec(QStringLiteral("update jxc_yhzh set yh_type=?,yh_name=?,yh_note=?,yh_zje=? where id=?"),
                  {in.type.trimmed(), name, note, in.amount, id});
    else
        db().exec(QStringLiteral("update jxc_yhzh set yh_type=?,yh_name=?,yh_note=? where id=?"),
                  {in.type.trimmed(), name, note, id});
    // The opening row is found by the old name because journal rows are renamed only at the end of
    // this sequence.
    if (withAmount)
        db().exec(QStringLiteral("update jxc_xjyh set xj_je=? where xj_kmmc=? and xj_dlx=?"),
                  {in.amount, oldName, kOpeningKind});
    db().exec(QStringLiteral("update jxc_xjyh set xj_note=?,a_name=? where xj_kmmc=? and xj_dlx=?"),
              {note, adminName, oldName, kOpeningKind});
    // Moves every journal row of the old name, the opening row included. It runs last so that the
    // updates above can still match on oldName.
    if (renamed) db().exec(QStringLiteral("update jxc_xjyh set xj_kmmc=? where xj_kmmc=?"), {name, oldName});
    // Read under the new name after the rename. With no opening row the date is empty and no
    // recalculation runs.
    const QString from = openingDate(name);
    if (!from.isEmpty()) recalcXjyh(name, from);
    tx.commit();
}

void setOpeningAmount(const QString &name, double amount)
{
    requireStorableAmount(amount, QStringLiteral("期初金额"));
    Transaction tx(db());
    // The name must equal yh_name exactly; an account deleted meanwhile is refused before any
    // update.
    if (db().scalar(QStringLiteral("select id from jxc_yhzh where yh_name=? limit 1"), {name}).isEmpty())
        throw PostingRefused(kAccountGone);
    const QString from = openingDate(name);
    // With no opening row there is nothing to carry the amount, so the refusal comes before either
    // table is changed.
    if (from.isEmpty()) throw PostingRefused(kNoOpeningRow);
    db().exec(QStringLiteral("update jxc_yhzh set yh_zje=? where yh_name=?"), {amount, name});
    db().exec(QStringLiteral("update jxc_xjyh set xj_je=? where xj_kmmc=? and xj_dlx=?"), {amount, name, kOpeningKind});
    // Recalculating from the opening date shifts later balances by the change; for example,
    // raising 100 to 150 moves each later balance up by 50.
    recalcXjyh(name, from);
    tx.commit();
}

// The cash account is refused by name before any query. Otherwise business in the journal or a
// reference elsewhere refuses, and an empty string allows the deletion.
QString deleteRefusal(const QString &name)
{
    if (name == kCashAccount) return kCashNoDelete;
    if (accountHasBusiness(name) || accountUsed(name)) return kAccountHasBusiness;
    return {};
}

void deleteBankAccount(const QString &name)
{
    // deleteRefusal runs again inside the transaction, so business booked since the dialog asked
    // is still caught.
    Transaction tx(db());
    const QString refusal = deleteRefusal(name);
    if (!refusal.isEmpty()) throw PostingRefused(refusal);
    // With no business, the only journal rows left under the name are opening rows, and they go
    // with the account.
    db().exec(QStringLiteral("delete from jxc_xjyh where xj_kmmc=?"), {name});
    db().exec(QStringLiteral("delete from jxc_yhzh where yh_name=?"), {name});
    tx.commit();
}
