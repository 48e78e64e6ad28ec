#include "masterdata/partner_import.h"
#include "base/numbers.h"
#include "base/clock.h"
#include "base/pinyin.h"
#include "base/text_safe.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/serials.h"
#include "masterdata/workbook_sheet.h"

#include <QSet>

namespace {
struct ImportField {
    const char *field;
    int length; // cut to; 0: the amount, untrimmed
};
const ImportField kCustomerFields[] = {{"kh_name", 128}, {"kh_lxr", 16},      {"kh_tele", 32},  {"kh_lwje", 0},
                                       {"kt_name", 16},  {"z_name", 16},      {"kh_address", 128}, {"kh_note", 200},
                                       {"kh_zczh", 32},  {"kh_xkzh", 32}};
const ImportField kSupplierFields[] = {
    {"ghs_name", 128}, {"ghs_lxr", 32},    {"ghs_tele", 32},    {"ghs_lwje", 0},      {"gt_name", 16},
    {"z_name", 16},    {"ghs_address", 128}, {"ghs_note", 200}, {"ghs_fr", 32},       {"ghs_http", 64},
    {"ghs_zczj", 8},   {"ghs_khh", 32},    {"ghs_yhzh", 32},    {"ghs_yyzzh", 32},    {"ghs_zczh", 64},
    {"ghs_xkzh", 32},  {"ghs_gsp", 32},    {"ghs_gmp", 32},     {"ghs_wtsh", 32},     {"ghs_zlbzxy", 32},
    {"ghs_zlrzqk", 32}, {"ghs_frno", 32},  {"ghs_ypjyxkz", 64}, {"ghs_spjyxkz", 64},  {"ghs_ylqxxkz", 64},
    {"ghs_elbapz", 64}, {"ghs_wtr", 16},   {"ghs_wtrno", 32}};
const char *const kSupplierDates60[] = {"ghs_zlrzrq", "ghs_zlrq",      "ghs_xkrq",      "ghs_gsprq",
                                        "ghs_gmprq",  "ghs_wtrq",      "ghs_ypjyxkzrq", "ghs_spjyxkzrq",
                                        "ghs_ylqxxkzrq", "ghs_elbapzrq", "ghs_wtrrq2"};

ResultSet readSheet(const QString &path, bool captionsOnly)
{
    std::optional<ResultSet> rs = readFirstSheet(path, captionsOnly);
    if (!rs) throw ImportRefusal(kNotExcelMessage);
    return std::move(*rs);
}

// Names compare as the database compares them: ASCII letters without case.
QString asciiLower(QString s)
{
    for (QChar &ch : s)
        if (ch.unicode() < 128) ch = ch.toLower();
    return s;
}

// Next code after one drawn by nextSerial.
QString nextCode(const QString &code) { return QString::number(code.toLongLong() + 1); }
// Next document number of a series drawn by nextDocNo ("YS26121210001").
QString nextNumber(const QString &number)
{
    const QString stem = number.left(number.size() - 5);
    return stem + QString::number(number.right(5).toInt() + 1).rightJustified(5, u'0');
}
} // namespace

QString importSummary(const ImportCounts &c)
{
    return QStringLiteral("导入完毕\r\n\r\n共%1条记录\r\n\r\n成功导入%2条\r\n\r\n失败%3条\r\n\r\n取消导入%4条")
        .arg(c.total)
        .arg(c.imported)
        .arg(c.failed)
        .arg(c.cancelled);
}

PartnerImport::PartnerImport(PartnerKind kind) : m_kind(kind) {}

void PartnerImport::clearOperatorRows()
{
    Connection &c = db();
    Transaction tx(c);
    c.exec(QStringLiteral("delete from jxc_importchk where a_name=?"), {adminName});
    c.exec(QStringLiteral("delete from jxc_importdata where a_name=?"), {adminName});
    tx.commit();
}

int PartnerImport::openWorkbook(const QString &path)
{
    const ResultSet head = readSheet(path, true);
    m_path = path;
    m_rows = ResultSet();
    m_sheetRow.clear();
    Connection &c = db();
    Transaction tx(c);
    clearOperatorRows();
    for (const QString &caption : head.columns) {
        const QString field = importFieldId(caption, table());
        c.exec(QStringLiteral("insert into jxc_importchk (i_fieldid,i_excelfield,i_sele,i_image,a_name) values (?,?,?,0,?)"),
               {field, caption, field.isEmpty() ? 0 : 1, adminName});
    }
    tx.commit();
    return head.columns.size();
}

int PartnerImport::fillList(bool ticked)
{
    m_rows = readSheet(m_path, false);
    m_sheetRow.clear();
    const QString nameCaption =
        queryScalar(QStringLiteral("select i_excelfield from jxc_importchk where a_name=? and i_fieldid=? order by id limit 1"),
                    {adminName, partnerSide(m_kind).col("name")});
    const int nameCol = nameCaption.isEmpty() ? -1 : m_rows.col(nameCaption);
    Connection &c = db();
    Transaction tx(c);
    c.exec(QStringLiteral("delete from jxc_importdata where a_name=?"), {adminName});
    int count = 0;
    for (int r = 0; nameCol >= 0 && r < m_rows.rowCount(); ++r) {
        const QString name = m_rows.text(r, nameCol);
        if (name.isEmpty()) continue;
        c.exec(QStringLiteral("insert into jxc_importdata (id_exceldata,id_sele,id_image,id_status,a_name) values (?,?,1,'',?)"),
               {name.left(128), ticked ? 1 : 0, adminName});
        m_sheetRow.insert(c.lastInsertId(), r);
        ++count;
    }
    tx.commit();
    return count;
}

ImportCounts PartnerImport::run()
{
    const bool customer = m_kind == PartnerKind::Customer;
    const PartnerSide &side = partnerSide(m_kind);
    const ResultSet list = openSelect(QStringLiteral("select id,id_sele from jxc_importdata where a_name=? order by id"), {adminName});
    if (list.isEmpty()) throw ImportRefusal(kImportEmptyList);

    // Field -> sheet column; a later mapping row wins. The supplier wizard's
    // unticked rows have no field.
    QHash<QString, int> colOf;
    const ResultSet map = openSelect(QStringLiteral("select i_fieldid,i_excelfield,i_sele from jxc_importchk where a_name=? order by id"),
                                     {adminName});
    for (int r = 0; r < map.rowCount(); ++r) {
        if (!customer && map.text(r, 2) != QLatin1String("True")) continue;
        const QString field = map.text(r, 0);
        if (!field.isEmpty()) colOf.insert(field, m_rows.col(map.text(r, 1)));
    }
    auto cell = [&](int row, const char *field) -> QString {
        const int col = colOf.value(QLatin1String(field), -1);
        return col >= 0 ? m_rows.text(row, col) : QString();
    };
    auto text = [&](int row, const ImportField &f) { return cell(row, f.field).trimmed().left(f.length); };

    const QString defaultLevel = queryScalar(QStringLiteral("select kt_name from jxc_khtype where kt_sn='1000'"));
    const QString today = todayText();
    const QString emptyName = customer ? QStringLiteral("导入失败,客户名称不能为空!") : QStringLiteral("导入失败,供货商名称不能为空!");
    const QString duplicate = customer ? QStringLiteral("导入失败,客户已经存在!") : QStringLiteral("导入失败,供货商已经存在!");

    ImportCounts counts;
    Connection &c = db();
    Transaction tx(c);
    // The write lock is held from here on: codes and voucher numbers are
    // drawn once and counted on.
    QString code = nextSerial(side.table, side.col("sn"));
    // The names stored, read once (the stored names compare ignoring case).
    QSet<QString> taken;
    {
        const ResultSet names = c.select(QStringLiteral("select %1 from %2").arg(side.col("name"), side.table));
        for (int r = 0; r < names.rowCount(); ++r) taken.insert(asciiLower(names.text(r, 0)));
    }
    // Codes that still have vouchers or ledger rows of the kind (left by older data).
    QSet<QString> withRows;
    {
        const ResultSet rows = c.select(QStringLiteral("select distinct k_ghskh from jxc_ysyfk_dj where k_type=? union "
                                                       "select distinct k_ghskh from jxc_ysyfk where k_type=?"),
                                        {side.kType, side.kType});
        for (int r = 0; r < rows.rowCount(); ++r) withRows.insert(rows.text(r, 0));
    }
    QString number;
    auto setStatus = [&](qlonglong id, int image, const QString &status) {
        c.exec(QStringLiteral("update jxc_importdata set id_image=?,id_status=? where id=?"), {image, status, id});
    };
    for (int i = 0; i < list.rowCount(); ++i) {
        const qlonglong id = list.value(i, 0).toLongLong();
        ++counts.total;
        if (list.text(i, 1) != QLatin1String("True")) {
            ++counts.cancelled;
            continue;
        }
        const int row = m_sheetRow.value(id, -1);
        const QString name = row >= 0 ? cell(row, customer ? "kh_name" : "ghs_name").trimmed().left(128) : QString();
        if (name.isEmpty()) {
            setStatus(id, 3, emptyName);
            ++counts.failed;
            continue;
        }
        if (taken.contains(asciiLower(name)) || taken.contains(asciiLower(sqlSafeName(name)))) {
            setStatus(id, 3, duplicate);
            ++counts.failed;
            continue;
        }
        QString amountText = cell(row, customer ? "kh_lwje" : "ghs_lwje");
        if (amountText.isEmpty()) amountText = QStringLiteral("0");
        if (const QString bad = impossibleNumberText(amountText, QStringLiteral("期初金额")); !bad.isEmpty()) {
            setStatus(id, 3, QStringLiteral("导入失败,") + bad);
            ++counts.failed;
            continue;
        }
        bool numeric = false;
        const double amount = amountText.toDouble(&numeric);
        if (!numeric) {
            setStatus(id, 3, kImportAmountNotNumber);
            ++counts.failed;
            continue;
        }
        const QString region = text(row, {"z_name", 16});
        QStringList cols;
        Params values;
        if (customer) {
            QString ktSn = QStringLiteral("1000"), ktName = defaultLevel;
            const QString level = text(row, {"kt_name", 16});
            if (!level.isEmpty()) {
                const QString found = c.scalar(QStringLiteral("select kt_sn from jxc_khtype where kt_name=? order by id limit 1"), {level});
                if (!found.isEmpty()) {
                    ktSn = found;
                    ktName = level;
                }
            }
            for (const ImportField &f : kCustomerFields) {
                if (f.length == 0 || QLatin1String(f.field) == QLatin1String("kt_name")) continue;
                cols << QLatin1String(f.field);
                values << text(row, f);
            }
            cols << QStringLiteral("kh_jm") << QStringLiteral("kt_sn") << QStringLiteral("kt_name");
            values << pinyinInitialsAnsi(name) << ktSn << ktName;
            values[cols.indexOf(QStringLiteral("kh_name"))] = name;
        } else {
            for (const ImportField &f : kSupplierFields) {
                if (f.length == 0) continue;
                cols << QLatin1String(f.field);
                values << text(row, f);
            }
            values[cols.indexOf(QStringLiteral("ghs_name"))] = name;
            cols << QStringLiteral("ghs_jm") << QStringLiteral("ghs_yyrq") << QStringLiteral("ghs_wtrrq1") << QStringLiteral("ghs_pl");
            values << sqlSafeName(pinyinInitialsAnsi(name)) << todayPlusMonthsText(240) << today << 0;
            for (const char *d : kSupplierDates60) {
                cols << QLatin1String(d);
                values << todayPlusMonthsText(60);
            }
        }
        cols << side.col("sn") << side.col("default") << side.col("forbid") << side.col("lwje") << QStringLiteral("ck_sn")
             << QStringLiteral("ck_name");
        values << code << 0 << 0 << amount << QStringLiteral("-1") << QStringLiteral("所有仓库");
        QStringList marks;
        for (int k = 0; k < cols.size(); ++k) marks << QStringLiteral("?");
        c.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(side.table, cols.join(u','), marks.join(u',')), values);
        if (amountText != QLatin1String("0")) {
            number = number.isEmpty() ? nextDocNo(QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), side.docPrefix, today)
                                      : nextNumber(number);
            writeOpeningVoucher(m_kind, code, amount, customer ? QStringLiteral("导入时应收款") : QStringLiteral("导入时应付款"),
                                number, withRows.contains(code));
        }
        if (!customer) {
            const QString type = text(row, {"gt_name", 16});
            if (!type.isEmpty() && c.scalar(QStringLiteral("select 1 from jxc_ghstype where gt_name=? limit 1"), {type}).isEmpty())
                insertWithSerial(QStringLiteral("jxc_ghstype"), QStringLiteral("gt_sn"),
                                 {QStringLiteral("gt_name"), QStringLiteral("gt_default")}, {type, 0});
        }
        ensureZone(region);
        taken.insert(asciiLower(name));
        setStatus(id, 2, kImportSucceeded);
        ++counts.imported;
        code = nextCode(code);
    }
    tx.commit();
    return counts;
}
