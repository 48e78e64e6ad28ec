/*
 * Stores the till's two single-row settings tables. kSettingsRow describes the jxc_posprint row
 * (its table, its columns and the key "1") and yields that row's stamp. receiptPrintStamp gives
 * the stamp to the dialog, and saveReceiptPrint compares the dialog's copy with the current stamp
 * before it writes. Both savers replace their table's contents by a delete and then an insert
 * inside one transaction, so the table ends with exactly one row; saveFontSize does this without
 * any stamp check.
 */
#include "pos/till_settings.h"
#include "books/data_module.h"
#include "books/row_stamp.h"

namespace pos {

namespace {
// The one row of the receipt settings, as the dialog writes it back.
const EditedRow kSettingsRow{QStringLiteral("jxc_posprint"),
                             {QStringLiteral("pp_zjdy"), QStringLiteral("pp_dkqx"), QStringLiteral("pp_zdqz"),
                              QStringLiteral("pp_dyfs"), QStringLiteral("pp_dyj"), QStringLiteral("pp_kd"),
                              QStringLiteral("pp_bt1"), QStringLiteral("pp_bt2"), QStringLiteral("pp_jz1"),
                              QStringLiteral("pp_jz2"), QStringLiteral("pp_khs"), QStringLiteral("pp_fs"),
                              QStringLiteral("pp_xfjf"), QStringLiteral("pp_fkfs"), QStringLiteral("pp_jedx"),
                              QStringLiteral("pp_bzxx")},
                             QStringLiteral("1")};
} // namespace

QString receiptPrintStamp() { return kSettingsRow.stamp(1); }

QString saveReceiptPrint(const ReceiptPrintSettings &s, const QString &seen)
{
    Transaction tx(db());
    // Settings another workstation saved meanwhile are not undone.
    if (QString changed = kSettingsRow.changedRefusal(seen, 1); !changed.isEmpty()) return changed;
    // A refusal returns before this delete, so a row changed elsewhere leaves the table untouched.
    // The booleans go in as 0 or 1.
    execSql(QStringLiteral("delete from jxc_posprint"));
    execSql(QStringLiteral("insert into jxc_posprint (pp_zjdy,pp_dkqx,pp_zdqz,pp_dyfs,pp_dyj,pp_kd,pp_bt1,pp_bt2,pp_jz1,"
                           "pp_jz2,pp_khs,pp_fs,pp_xfjf,pp_fkfs,pp_jedx,pp_bzxx) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {int(s.zjdy), int(s.dkqx), int(s.zdqz), s.dyfs, s.dyj, s.kd, s.bt1, s.bt2, s.jz1, s.jz2, s.khs, s.fs,
             int(s.xfjf), int(s.fkfs), int(s.jedx), int(s.bzxx)});
    tx.commit();
    return {};
}

void saveFontSize(int size)
{
    Transaction tx(db());
    execSql(QStringLiteral("delete from jxc_posfont"));
    // The size is stored as its decimal text, so 14 is written as "14".
    execSql(QStringLiteral("insert into jxc_posfont (font_size) values (?)"), {QString::number(size)});
    tx.commit();
}

} // namespace pos
