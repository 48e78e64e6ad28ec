/*
 * Decides whether a document number belongs to a kind kept in the cash journal or in the expense
 * table, by looking up its kind in the registry (upper-cased) and comparing that kind's header
 * table, and lists the account columns of the other registered kinds.
 */
#include "engine/cash_kinds.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"

namespace {
bool kept(const QString &number, const char *table)
{
    const DocKind *k = docKindOf(number.toUpper());
    return k && qstrcmp(k->header, table) == 0;
}
} // namespace

bool isCashVoucherNo(const QString &number) { return kept(number, "jxc_xjyh"); }

bool isExpenseRecordNo(const QString &number) { return kept(number, "jxc_yyfy"); }

QList<AccountColumn> accountColumns()
{
    QList<AccountColumn> out;
    for (const DocKind &k : docKinds()) {
        const QString table = QString::fromLatin1(k.header);
        // The journal's own column is left out, and so is a kind with an empty column stem, since
        // it has no header columns to try.
        if (table == QLatin1String("jxc_xjyh") || !*k.cols) continue;
        // A kind gives at most one column: kmmc first, and fkfs only when kmmc is absent; a column
        // already listed by a kind sharing the table ends the search.
        for (const char *suffix : {"kmmc", "fkfs"}) {
            const QString col = headerColumn(k, suffix);
            bool seen = false;
            for (const AccountColumn &c : out) seen = seen || (c.table == table && c.column == col);
            if (seen) break;
            if (db().tableExists(table) && db().columnExists(table, col)) {
                out.append({table, col});
                break;
            }
        }
    }
    return out;
}
