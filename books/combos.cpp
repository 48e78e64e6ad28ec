/*
 * Fills keyed and text lists for choice boxes from book tables, finds default records, checks
 * whether rows exist and runs a few one-statement writes. Any table or column name put into
 * statement text is first checked as a plain SQL name, and values go in as parameters. Most
 * fillers clear the list, may add an item keyed "-1" that stands for no record, then add the rows
 * read through the data module's scratch query. Two settings narrow what an operator sees: csShtc
 * (warehouseRestricted) and csCgyh (warehouseBound), and neither applies to the admin role.
 */
#include "books/combos.h"
#include "books/rights.h"
#include "books/data_module.h"
#include "books/doc_cart.h"
#include "books/login_state.h"
#include "books/serials.h"
#include "base/pinyin.h"

#include <QFile>
#include <QSysInfo>
#include <QUuid>

namespace {

// The only first item fillCkCombo keeps; any other first item it is given is dropped.
const QString kAllWarehouses = QStringLiteral("所有仓库");
// Key of the extra items that stand for no record; appendWarehouseCondition treats it like an
// empty key.
const QString kNoKey = QStringLiteral("-1");

// Throws misuse at the first name that is not a plain SQL name, before any list is cleared or
// query run.
void requireNames(std::initializer_list<QString> names)
{
    for (const QString &n : names)
        if (!isPlainSqlName(n))
            throw SqlError::misuse(QStringLiteral("invalid table or column name: ") + n);
}

// `where` must bring its own "where" and `orderBy` is not checked: ("jxc_ckxx", "where
// ck_default<>0", "id") gives "select * from [jxc_ckxx] where ck_default<>0 order by id".
QString rowsSql(const QString &table, const QString &where, const QString &orderBy)
{
    QString sql = QStringLiteral("select * from [%1]").arg(table);
    if (!where.isEmpty()) sql += QLatin1Char(' ') + where;
    sql += QStringLiteral(" order by ") + orderBy;
    return sql;
}

// Both columns are found before any row is added, so a missing one throws naming it and the list
// keeps only what the caller had put in.
void addKeyedRows(KeyedList &list, const ResultSet &rs, const QString &textCol, const QString &keyCol)
{
    const int t = rs.col(textCol);
    const int k = rs.col(keyCol);
    if (t < 0 || k < 0)
        throw SqlError::error(QStringLiteral("no such column in result: ") + (t < 0 ? textCol : keyCol));
    for (int r = 0; r < rs.rowCount(); ++r) list.add(rs.text(r, t), rs.text(r, k));
}

void addTextRows(KeyedList &list, const ResultSet &rs, const QString &textCol)
{
    const int t = rs.col(textCol);
    if (t < 0) throw SqlError::error(QStringLiteral("no such column in result: ") + textCol);
    for (int r = 0; r < rs.rowCount(); ++r) list.addText(rs.text(r, t));
}

// Every filler but fillZtCombo reads through this one scratch query of the data module.
const ResultSet &openTmp(const QString &sql, const Params &params = {})
{
    return openQuery(dataModule()->QueryTmp, sql, params);
}

bool isAdminRole() { return roleSn == kAdminRole; }

} // namespace

// "" for an index out of range or for an item added without a key.
QString comboKey(const KeyedList &list, int index)
{
    if (index < 0 || index >= list.count() || !list.hasKey(index)) return QString();
    return list.keyAt(index);
}

// ---------------------------------------------------------------- warehouse restriction

bool warehouseRestricted() { return isTrue(csShtc) && !isAdminRole(); }

// Rows with no warehouse ('-1') or with a warehouse whose list names the operator; the '?' of
// operatorListedIn is bound by one warehouseClauseParam, which each caller appends in step with
// the clause.
QString warehouseClause(const QString &column)
{
    return QStringLiteral("(%1='-1' or %1 in (select ck_sn from jxc_ckxx where %2))").arg(column, operatorListedIn());
}

// The operator number, trimmed, bound for that '?'.
QVariant warehouseClauseParam() { return QVariant(adminSn.trimmed()); }

// Unlike warehouseRestricted this reads csCgyh.
bool warehouseBound() { return isTrue(csCgyh) && roleSn != kAdminRole; }

// Key "3" appends " and col=?" with "3". Key "" or "-1" appends the operator's warehouses while
// bound, with no '-1' allowance, so rows with no warehouse drop out; otherwise it appends nothing.
void appendWarehouseCondition(const QString &key, const QString &column, QString &sql, Params &params)
{
    if (!key.isEmpty() && key != QLatin1String("-1")) {
        sql += QStringLiteral(" and ") + column + QStringLiteral("=?");
        params << key;
    } else if (warehouseBound()) {
        sql += QStringLiteral(" and ") + column + QStringLiteral(" in (select ck_sn from jxc_ckxx where ") +
               operatorListedIn() + QLatin1Char(')');
        params << warehouseClauseParam();
    }
}

// ---------------------------------------------------------------- fillers

void fillCombo(KeyedList &list, const QString &table, const QString &textCol, const QString &keyCol,
               const QString &orderBy, const QString &firstItem)
{
    // The same filler with no where clause, so the first item leads.
    fillComboWhereFirst(list, table, textCol, keyCol, orderBy, QString(), firstItem);
}

void fillComboWhereFirst(KeyedList &list, const QString &table, const QString &textCol, const QString &keyCol,
                         const QString &orderBy, const QString &where, const QString &firstItem)
{
    // A bad name throws here, before clear, leaving the list as it was.
    requireNames({table, textCol, keyCol});
    list.clear();
    if (!firstItem.isEmpty()) list.add(firstItem, kNoKey);
    addKeyedRows(list, openTmp(rowsSql(table, where, orderBy)), textCol, keyCol);
}

void fillComboWhere(KeyedList &list, const QString &table, const QString &textCol, const QString &keyCol,
                    const QString &orderBy, const QString &where, const QString &lastItem)
{
    requireNames({table, textCol, keyCol});
    list.clear();
    addKeyedRows(list, openTmp(rowsSql(table, where, orderBy)), textCol, keyCol);
    // The last item is added only after filtered rows; with no where clause it is never added.
    if (!where.isEmpty() && !lastItem.isEmpty()) list.add(lastItem, kNoKey);
}

void fillCkCombo(KeyedList &list, const QString &table, const QString &textCol, const QString &keyCol,
                 const QString &orderBy, const QString &where, const QString &firstItem)
{
    // Passes on only the all-warehouses first item; any other first item is dropped.
    fillComboWhereFirst(list, table, textCol, keyCol, orderBy, where,
                        firstItem == kAllWarehouses ? firstItem : QString());
}

void fillStdComboText(KeyedList &list, const QString &table, const QString &textCol, const QString &orderBy,
                      const QString &blankFlag, const QString &extraItem)
{
    // Without a where clause: blank line, extra item, then the rows.
    fillComboTextWhere(list, table, textCol, orderBy, QString(), blankFlag, extraItem);
}

// The extra item comes before the blank line here, the reverse of fillComboTextWhere, and no where
// clause is taken.
void fillComboText(KeyedList &list, const QString &table, const QString &textCol, const QString &orderBy,
                   const QString &blankFlag, const QString &extraItem)
{
    requireNames({table, textCol});
    list.clear();
    if (!extraItem.isEmpty()) list.addText(extraItem);
    if (blankFlag == QLatin1String("1")) list.addText(QString());
    addTextRows(list, openTmp(rowsSql(table, QString(), orderBy)), textCol);
}

void fillComboTextWhere(KeyedList &list, const QString &table, const QString &textCol, const QString &orderBy,
                        const QString &where, const QString &blankFlag, const QString &extraItem)
{
    requireNames({table, textCol});
    list.clear();
    if (blankFlag == QLatin1String("1")) list.addText(QString());
    // Without a where clause the extra item leads the rows; with one it follows them (after the
    // rows).
    if (!extraItem.isEmpty() && where.isEmpty()) list.addText(extraItem);
    addTextRows(list, openTmp(rowsSql(table, where, orderBy)), textCol);
    if (!extraItem.isEmpty() && !where.isEmpty()) list.addText(extraItem);
}

// A restricted operator gets only his own row (matched on untrimmed adminSn) and never the first
// item; disabled accounts (a_jyt non-zero) are left out.
void fillAdminCombo(KeyedList &list, const QString &firstItem)
{
    list.clear();
    if (warehouseRestricted()) {
        addKeyedRows(list,
                     openTmp(QStringLiteral("select * from jxc_admin where a_jyt=0 and a_sn=? order by id"), {adminSn}),
                     QStringLiteral("a_name"), QStringLiteral("a_sn"));
        return;
    }
    // The first item is given only to the admin role; an unrestricted non-admin gets the rows
    // alone.
    if (isAdminRole() && !firstItem.isEmpty()) list.add(firstItem, kNoKey);
    addKeyedRows(list, openTmp(QStringLiteral("select * from jxc_admin where a_jyt=0 order by id")),
                 QStringLiteral("a_name"), QStringLiteral("a_sn"));
}

// `rightCol` names a right column that must be non-zero; a restricted operator gets no first item
// and only users of his warehouses.
void fillUserCombo(KeyedList &list, const QString &rightCol, const QString &firstItem)
{
    if (!rightCol.isEmpty()) requireNames({rightCol});
    list.clear();
    const bool restricted = warehouseRestricted();
    if (!firstItem.isEmpty() && !restricted) list.add(firstItem, kNoKey);
    QString sql = QStringLiteral("select * from jxc_user where u_jy=0");
    Params p;
    if (!rightCol.isEmpty()) sql += QStringLiteral(" and ") + rightCol + QStringLiteral("<>0");
    if (restricted) {
        sql += QStringLiteral(" and ") + warehouseClause();
        p << warehouseClauseParam();
    }
    sql += QStringLiteral(" order by id");
    addKeyedRows(list, openTmp(sql, p), QStringLiteral("u_name"), QStringLiteral("u_sn"));
}

void fillYwyCombo(KeyedList &list, const QString &textCol, const QString &keyCol, const QString &lastItem)
{
    requireNames({textCol, keyCol});
    // The customer's salesmen are read before the list query is opened.
    const QString usn = queryScalar(QStringLiteral("select kh_usn from jxc_khxx where kh_sn=?"), {curKhSn});
    list.clear();
    const bool restricted = warehouseRestricted();
    // Each branch of the union holds the clause once, so the parameters run usn, clause value,
    // usn, clause value to match the '?' marks in text order.
    const QString extra = restricted ? QStringLiteral(" and ") + warehouseClause() : QString();
    Params p{usn};
    if (restricted) p << warehouseClauseParam();
    p << usn;
    if (restricted) p << warehouseClauseParam();
    // Users found in the customer's salesman text (instr) come first (dsort 1), all others after,
    // each block by u_sn; instr matches substrings, so with kh_usn "u12" user "u1" also ranks
    // first.
    const QString sql =
        QStringLiteral("select u_sn,u_name,1 as dsort from jxc_user where u_jy=0 and u_xs<>0 and instr(?,u_sn)>0%1 "
                       " union "
                       " select u_sn,u_name,2 as dsort from jxc_user where u_jy=0 and u_xs<>0 and instr(?,u_sn)=0%1 "
                       " order by dsort,u_sn ")
            .arg(extra);
    addKeyedRows(list, openTmp(sql, p), textCol, keyCol);
    if (!lastItem.isEmpty()) list.add(lastItem, kNoKey);
    // Leaves the first row selected, a salesman of the customer when there is one.
    list.setCurrentIndex(0);
}

// Uses its own query, QueryTmpZT; only rows with zt_forbid=0, the default ones first; `orderTail`
// goes into the text unchecked.
void fillZtCombo(KeyedList &list, const QString &table, const QString &textCol, const QString &keyCol,
                 const QString &orderTail)
{
    requireNames({table, textCol, keyCol});
    list.clear();
    const ResultSet &rs = openQuery(dataModule()->QueryTmpZT,
                                    QStringLiteral("select * from [%1] where zt_forbid=0 order by zt_default desc,%2")
                                        .arg(table, orderTail));
    addKeyedRows(list, rs, textCol, keyCol);
}

// Key "1" settles by the amount paid; key "2" books the rest to payables for "cg" or receivables
// for "xs"; any other kind gets only key "1".
void fillSettleCombo(KeyedList &list, const QString &kind)
{
    list.clear();
    list.add(QStringLiteral("按实付款结算"), QStringLiteral("1"));
    if (kind == QLatin1String("cg")) list.add(QStringLiteral("余款记入应付帐"), QStringLiteral("2"));
    else if (kind == QLatin1String("xs")) list.add(QStringLiteral("余款记入应收帐"), QStringLiteral("2"));
}

// ---------------------------------------------------------------- lookups

namespace {
// First value of column over the rows where 'preferred' holds, else over
// those where 'fallback' holds, by id.
QString firstOf(const QString &table, const QString &column, const QString &preferred, const QString &fallback)
{
    // An empty answer, whether no row or an empty value, falls through to the fallback query.
    QString v = queryScalar(QStringLiteral("select %1 from %2 where %3 order by id limit 1").arg(column, table, preferred));
    if (v.isEmpty()) {
        // An empty fallback drops the where clause, so the first row of the whole table by id is
        // taken.
        const QString where = fallback.isEmpty() ? QString() : QStringLiteral(" where ") + fallback;
        v = queryScalar(QStringLiteral("select %1 from %2%3 order by id limit 1").arg(column, table, where));
    }
    return v;
}
} // namespace

// With no warehouse flagged ck_default, the first warehouse by id is taken.
QString defaultCkSn() { return firstOf(QStringLiteral("jxc_ckxx"), QStringLiteral("ck_sn"), QStringLiteral("ck_default<>0"), {}); }
QString defaultCkName() { return firstOf(QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_default<>0"), {}); }
// The default customer that is not forbidden, else the first customer that is not forbidden; ""
// when every customer is forbidden.
QString defaultKhSn()
{
    return firstOf(QStringLiteral("jxc_khxx"), QStringLiteral("kh_sn"), QStringLiteral("kh_default<>0 and kh_forbid=0"),
                   QStringLiteral("kh_forbid=0"));
}
QString defaultKhName()
{
    return firstOf(QStringLiteral("jxc_khxx"), QStringLiteral("kh_name"), QStringLiteral("kh_default<>0 and kh_forbid=0"),
                   QStringLiteral("kh_forbid=0"));
}
QString defaultGhsSn()
{
    return firstOf(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"),
                   QStringLiteral("ghs_default<>0 and ghs_forbid=0"), QStringLiteral("ghs_forbid=0"));
}
QString defaultGhsName()
{
    return firstOf(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_name"),
                   QStringLiteral("ghs_default<>0 and ghs_forbid=0"), QStringLiteral("ghs_forbid=0"));
}
// The first user with an empty or null name, else the first user by id.
QString defaultUserSn()
{
    return firstOf(QStringLiteral("jxc_user"), QStringLiteral("u_sn"), QStringLiteral("ifnull(u_name,'')=''"), {});
}
// No preference here: always the first user by id.
QString defaultUserName() { return queryScalar(QStringLiteral("select u_name from jxc_user order by id limit 1")); }

// `where` must bring its own "where"; a first row whose value is empty or null counts as no
// record.
bool recordExists(const QString &table, const QString &column, const QString &where)
{
    requireNames({table, column});
    QString sql = QStringLiteral("select [%1] from [%2]").arg(column, table);
    if (!where.isEmpty()) sql += QLatin1Char(' ') + where;
    return !queryScalar(sql + QStringLiteral(" limit 1")).isEmpty();
}

// Unlike recordExists, any matching row counts, since id is read and not the column's value.
bool valueExists(const QString &table, const QString &column, const QString &value)
{
    requireNames({table, column});
    return !db().select(QStringLiteral("select id from [%1] where [%2]=? order by id desc limit 1").arg(table, column),
                        {value})
                .isEmpty();
}

// The lowest id holding `value` in that column, "" when none does.
QString firstId(const QString &table, const QString &column, const QString &value)
{
    requireNames({table, column});
    return queryScalar(QStringLiteral("select id from [%1] where [%2]=? order by id limit 1").arg(table, column), {value});
}

// The field id stored for the caption of an import column of that table, "" when none is listed.
QString importFieldId(const QString &caption, const QString &table)
{
    return queryScalar(QStringLiteral("select i_fieldid from jxc_import where i_tablename=? and i_fieldname=? "
                                      "order by id limit 1"),
                       {table, caption});
}

// ---------------------------------------------------------------- customer and supplier datasets

namespace {
// Inner join: customers whose kt_sn has no customer type are left out.
const QString kKhxxSql = QStringLiteral("select a.*,b.kt_name as ktname from jxc_khxx a,jxc_khtype b "
                                        "where a.kt_sn=b.kt_sn order by a.id");
const QString kGhsxxSql = QStringLiteral("select * from jxc_ghsxx where ghs_forbid=0  order by id");

// A statement already on the query is kept and only reopened; the design statement is set only
// while none is there.
void openStored(Query &q, const QString &designSql)
{
    if (q.sql().isEmpty()) q.prepare(designSql);
    q.open();
}
} // namespace

void openKhxx() { openStored(dataModule()->Q_Khxx, kKhxxSql); }
void openGhsxx() { openStored(dataModule()->Q_Ghsxx, kGhsxxSql); }

// Unlike kKhxxSql, forbidden customers are left out and the restriction applies to a.ck_sn; "1"
// lists newest first.
void queryKhxx(const QString &descFlag)
{
    QString sql = QStringLiteral("select a.*,b.kt_name as ktname from jxc_khxx a,jxc_khtype b "
                                 "where a.kt_sn=b.kt_sn and a.kh_forbid=0");
    Params p;
    if (warehouseRestricted()) {
        sql += QStringLiteral(" and ") + warehouseClause(QStringLiteral("a.ck_sn"));
        p << warehouseClauseParam();
    }
    sql += descFlag == QLatin1String("1") ? QStringLiteral(" order by a.id desc") : QStringLiteral(" order by a.id");
    openQuery(dataModule()->Q_Khxx, sql, p);
}

void queryGhsxx(const QString &descFlag)
{
    // Suppliers are restricted on the default ck_sn column; "1" lists newest first.
    QString sql = QStringLiteral("select * from jxc_ghsxx where ghs_forbid=0");
    Params p;
    if (warehouseRestricted()) {
        sql += QStringLiteral(" and ") + warehouseClause();
        p << warehouseClauseParam();
    }
    sql += descFlag == QLatin1String("1") ? QStringLiteral(" order by id desc") : QStringLiteral(" order by id");
    openQuery(dataModule()->Q_Ghsxx, sql, p);
}

// ---------------------------------------------------------------- one-statement routines

void ensureZone(const QString &name)
{
    // An empty name adds nothing, and a name already in jxc_zone adds nothing either.
    if (name.isEmpty()) return;
    Transaction tx(db());
    if (valueExists(QStringLiteral("jxc_zone"), QStringLiteral("z_name"), name)) return;
    // The new zone gets the next serial, its pinyin initials as short code, and is not the
    // default.
    insertWithSerial(QStringLiteral("jxc_zone"), QStringLiteral("z_sn"),
                     {QStringLiteral("z_name"), QStringLiteral("z_jm"), QStringLiteral("z_default")},
                     {name, pinyinInitials(name), 0});
    tx.commit();
}

void deleteContract(const QString &code)
{
    // Only a contract whose file is not on the remote FTP server gets a local path to remove.
    const QString path = queryScalar(QStringLiteral("select ht_path||ht_fjname from jxc_htgl "
                                                    "where ht_path<>'远程FTP服务器' and ht_sn=?"),
                                     {code});
    execSql(QStringLiteral("delete from jxc_htgl where ht_sn=?"), {code});
    // The file is removed only once the row's delete has returned.
    if (!path.isEmpty()) QFile::remove(path);
}

void bindContract(const QString &code, const QString &partner, const QString &number)
{
    // Links the contract to a partner and document number.
    execSql(QStringLiteral("update jxc_htgl set ghs_sn=?,gl_djh=? where ht_sn=?"), {partner, number, code});
}

// Both scratch tables lose only this workstation's own rows, in one transaction.
void clearScratch()
{
    Transaction tx(db());
    execSql(QStringLiteral("delete from jxc_tempspxf where ") + cart::own(), cart::ownParams());
    execSql(QStringLiteral("delete from jxc_tempspxf2 where ") + cart::own(), cart::ownParams());
    tx.commit();
}

// Made once per process: host name cut to 40 characters, ':', then 16 hex digits of a new UUID, so
// each run of a workstation has its own tag.
QString workstationRunTag()
{
    static const QString tag = QSysInfo::machineHostName().left(40) + QLatin1Char(':') +
                               QUuid::createUuid().toString(QUuid::Id128).left(16);
    return tag;
}

// With tag "TILL2:" plus 16 hex digits the prefix is "TILL2:" (6 characters): rows this host
// tagged in earlier runs go, this run's rows and other hosts' rows stay.
void clearStaleFillRows()
{
    const QString tag = workstationRunTag();
    const QString prefix = tag.left(tag.indexOf(QLatin1Char(':')) + 1);
    execSql(QStringLiteral("delete from jxc_tempspxf where substr(ts_bz2,1,?)=? and ts_bz2<>?"),
            {prefix.size(), prefix, tag});
}
