#include "books/serials.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/login_state.h"
#include "base/numbers.h"
#include "base/pinyin.h"

#include <QDate>

namespace {

void requireName(const QString &s)
{
    if (!isPlainSqlName(s))
        throw SqlError::misuse(QStringLiteral("invalid table or column name: ") + s);
}

// Integer of a text of digits; anything else raises ConvertError.
qlonglong digitsValue(const QString &s)
{
    bool ok = false;
    const qlonglong v = s.trimmed().toLongLong(&ok, 10);
    if (!ok) throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
    return v;
}

// Highest value of column under a number stem (prefix + yymmdd), "" when none.
// The range keeps the search on the column's index; the like keeps the
// match exactly that of a prefix pattern.
QString highestUnderStem(const QString &table, const QString &column, const QString &stem)
{
    const QString sql = QStringLiteral("select [%2] from [%1] where [%2]>=? and [%2]<? and [%2] like ? "
                                       "order by [%2] desc limit 1")
                            .arg(table, column);
    return queryScalar(sql, {stem, stem + QChar(0xFFFF), stem + QLatin1Char('%')});
}

bool numberRowExists(const QString &table, const QString &column, const QString &number, const QString &extra = {},
                     const Params &extraParams = {})
{
    Params p{number};
    p += extraParams;
    return !db().select(QStringLiteral("select 1 from [%1] where [%2]=?%3 limit 1").arg(table, column, extra), p)
                .isEmpty();
}

} // namespace

bool isPlainSqlName(const QString &s)
{
    if (s.isEmpty() || s.size() > 64) return false;
    for (int i = 0; i < s.size(); ++i) {
        const ushort c = s[i].unicode();
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

// ---------------------------------------------------------------- serial codes

QString nextSerialOn(Connection &c, const QString &table, const QString &column)
{
    requireName(table);
    requireName(column);
    // The highest code as a number: codes are text, and in text order
    // "999999" sorts above "1000000", so a text maximum would hand out the
    // same seven-digit code again and again.
    const ResultSet rs = c.select(
        QStringLiteral("select max(case when [%2]<>'' and [%2] not glob '*[^0-9]*' then cast([%2] as integer) end), "
                       "max([%2]) from [%1]")
            .arg(table, column));
    const QString numMax = rs.text(0, 0);
    const QString textMax = rs.text(0, 1);
    if (numMax.isEmpty()) {
        if (textMax.isEmpty()) return QStringLiteral("100001");
        // Values, but none a serial code: the column does not hold serials.
        digitsValue(textMax);
        return QStringLiteral("100001");
    }
    return QString::number(digitsValue(numMax) + 1);
}

QString nextSerial(const QString &table, const QString &column) { return nextSerialOn(db(), table, column); }

QString nextSerialZT(const QString &table, const QString &column) { return nextSerialOn(dbZT(), table, column); }

QString insertWithSerialOn(Connection &c, const QString &table, const QString &column, const QStringList &cols,
                           const Params &values)
{
    requireName(table);
    requireName(column);
    QStringList names{QStringLiteral("[%1]").arg(column)};
    QStringList marks{QStringLiteral("?")};
    for (const QString &col : cols) {
        requireName(col);
        names << QStringLiteral("[%1]").arg(col);
        marks << QStringLiteral("?");
    }
    const QString sql =
        QStringLiteral("insert into [%1] (%2) values (%3)").arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    // The draw and the insert hold the write lock together, so no other
    // workstation can store the same code in between; should a code still be
    // taken (a row stored by a path that drew outside this routine), the
    // code's unique index refuses it and the next code is drawn.
    const int attempts = 5;
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction tx(c);
            const QString code = nextSerialOn(c, table, column);
            Params p{code};
            p += values;
            c.exec(sql, p);
            tx.commit();
            return code;
        } catch (const SqlError &e) {
            if (!e.isUniqueViolation() || attempt >= attempts) throw;
        }
    }
}

QString insertWithSerial(const QString &table, const QString &column, const QStringList &cols, const Params &values)
{
    return insertWithSerialOn(db(), table, column, cols, values);
}

// ---------------------------------------------------------------- document numbers

QString nextDocNo(const QString &table, const QString &column, const QString &prefix, const QString &date)
{
    requireName(table);
    requireName(column);
    const QDate d = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(date.left(10)));
    const QString stem = prefix + d.toString(QStringLiteral("yyMMdd"));

    QString best = highestUnderStem(table, column, stem);
    QStringList shared;
    if (prefix == QLatin1String("XS")) {
        // Point-of-sale lines and sales scratch lines draw from the same series.
        shared << QStringLiteral("jxc_posxssp") << QStringLiteral("jxc_lsxssptemp");
    } else if (prefix == QLatin1String("YF") || prefix == QLatin1String("FK") || prefix == QLatin1String("YS") ||
               prefix == QLatin1String("SK")) {
        shared << QStringLiteral("jxc_ysyfk_dj");
    }
    for (const QString &t : std::as_const(shared)) {
        const QString v = highestUnderStem(t, QStringLiteral("gl_djh"), stem);
        if (!v.isEmpty() && (best.isEmpty() || v > best)) best = v;
    }

    if (best.size() >= 13) {
        qlonglong seq = digitsValue(best.mid(8, 5));
        if (seq < 10000) seq = 10000;
        return stem + QString::number(seq + 1);
    }
    return stem + QStringLiteral("10001");
}

QString nextDocNoToday(const QString &table, const QString &column, const QString &prefix)
{
    return nextDocNo(table, column, prefix, todayText());
}

bool docNoTaken(const QString &table, const QString &column, const QString &number)
{
    return docNoTakenBy(table, column, number, lineOwner());
}

bool docNoTakenBy(const QString &table, const QString &column, const QString &number, const QString &owner)
{
    requireName(table);
    requireName(column);
    // The window's own rows never make a number taken: unsaved lines left
    // under it are still its own. Another operator's rows do, and on a
    // table whose lines carry their window's mark, another window's rows.
    if (tableHasColumn(table, kOwnerColumn)) {
        if (numberRowExists(table, column, number, QStringLiteral(" and (ifnull(a_name,'')<>? or ifnull(a_owner,?)<>?)"),
                            {adminName, owner, owner}))
            return true;
    } else if (numberRowExists(table, column, number, QStringLiteral(" and ifnull(a_name,'')<>?"), {adminName})) {
        return true;
    }
    if (number.startsWith(QLatin1String("XS"))) {
        if (numberRowExists(QStringLiteral("jxc_lsxssptemp"), QStringLiteral("gl_djh"), number)) return true;
        if (numberRowExists(QStringLiteral("jxc_posxssp"), QStringLiteral("gl_djh"), number)) return true;
    }
    return false;
}

// ---------------------------------------------------------------- product classes

QString nextGcSn(const QString &gcKey)
{
    const QString pid = queryScalar(QStringLiteral("select gc_pid from jxc_goodsclass where gc_key=?"), {gcKey});
    if (pid == QLatin1String("1")) {
        const QString m = queryScalar(QStringLiteral("select max(gc_sn) as gcsn from jxc_goodsclass where len(gc_sn)=4"));
        if (m.isEmpty()) return QStringLiteral("1000");
        return QString::number(digitsValue(m) + 1);
    }
    const QString parent = queryScalar(QStringLiteral("select gc_sn from jxc_goodsclass where gc_key=?"), {pid});
    const QString m = queryScalar(
        QStringLiteral("select max(gc_sn) as gcsn from jxc_goodsclass where gc_sn like ? and len(gc_sn)=?"),
        {parent + QLatin1Char('%'), int(parent.size()) + 3});
    if (m.isEmpty()) return parent + QStringLiteral("100");
    return m.left(m.size() - 3) + QString::number(digitsValue(m.right(3)) + 1);
}

void setGcCodes(qint64 rowId)
{
    // Draw and store under one write lock: two workstations adding classes at
    // the same moment never get the same code.
    Transaction tx(db());
    const ResultSet rs =
        db().select(QStringLiteral("select gc_key,gc_name from jxc_goodsclass where id=?"), {rowId});
    if (rs.isEmpty()) return;
    const QString key = rs.text(0, 0);
    const QString sn = nextGcSn(key);
    execSql(QStringLiteral("update jxc_goodsclass set gc_sn=?,gc_jm=?,gc_cid=? where id=?"),
            {sn, pinyinInitials(rs.text(0, 1)), rs.value(0, 0), rowId});
    tx.commit();
}

void renameGc(qint64 rowId, const QString &name)
{
    execSql(QStringLiteral("update jxc_goodsclass set gc_name=?,gc_jm=? where id=?"),
            {name, pinyinInitials(name), rowId});
}

// ---------------------------------------------------------------- product codes

QString nextGoodsSn(const QString &gcCid)
{
    QString prefix = gcCid;
    if (prefix.size() == 1) prefix += QStringLiteral("00");
    else if (prefix.size() == 2) prefix += QStringLiteral("0");
    const auto firstCode = [](const QString &p) { return p.leftJustified(7, QLatin1Char('0')) + QLatin1Char('1'); };
    const auto highest8 = [](const QString &p) {
        return queryScalar(QStringLiteral("select max(g_sn) from jxc_goods where len(g_sn)=8 and isnumeric(g_sn) "
                                          "and g_sn like ?"),
                           {p + QLatin1Char('%')});
    };

    try {
        const QString newest =
            queryScalar(QStringLiteral("select g_sn from jxc_goods where isnumeric(g_sn) and g_sn like ? "
                                       "order by id desc limit 1"),
                        {prefix + QLatin1Char('%')});
        if (newest.isEmpty()) {
            const QString m = highest8(prefix);
            return m.isEmpty() ? firstCode(prefix) : QString::number(digitsValue(m) + 1);
        }
        const int n = std::min<int>(int(newest.size()), 8);
        const QString m = queryScalar(QStringLiteral("select max(g_sn) from jxc_goods where g_sn like ? and "
                                                     "isnumeric(g_sn) and len(g_sn)=?"),
                                      {prefix + QLatin1Char('%'), n});
        if (m.isEmpty() || digitsValue(m) == 0) return firstCode(prefix);
        const QString code = QString::number(digitsValue(m) + 1);
        if (code.startsWith(prefix)) return code;
        // The running number ran into the next class's range: go on under
        // the prefix it reached.
        prefix = code.left(prefix.size());
        const QString m2 = highest8(prefix);
        return m2.isEmpty() ? firstCode(prefix) : QString::number(digitsValue(m2) + 1);
    } catch (const ConvertError &) {
        return firstCode(prefix);
    }
}
