/*
 * Writes customers or suppliers read from an import sheet, one sheet row per importRow call.
 * beginRun must come first: once per run it reads the default customer level, the first free code,
 * the names already stored and the codes that still have voucher or ledger rows. Each row is
 * checked (name present and new, amount a number), then inserted under the current code and, for a
 * non-zero amount, given an opening voucher. Code, voucher number and name set then advance in
 * memory, so later rows of the run see earlier ones.
 */
#include "masterdata/partner_import.h"
#include "base/numbers.h"
#include "base/clock.h"
#include "base/pinyin.h"
#include "base/text_safe.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/serials.h"


namespace {
struct ImportField {
    const char *field;
    // A length of 0 marks the amount: the loops over the field tables skip it, and the amount is
    // written on its own as a number.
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
// On every imported supplier, each of these dates is set to today plus 60 months.
const char *const kSupplierDates60[] = {"ghs_zlrzrq", "ghs_zlrq",      "ghs_xkrq",      "ghs_gsprq",
                                        "ghs_gmprq",  "ghs_wtrq",      "ghs_ypjyxkzrq", "ghs_spjyxkzrq",
                                        "ghs_ylqxxkzrq", "ghs_elbapzrq", "ghs_wtrrq2"};

// Names compare as the database compares them: ASCII letters without case.
QString asciiLower(QString s)
{
    // Only code points below 128 are folded, so "ABC" matches "abc" while other letters must match
    // exactly.
    for (QChar &ch : s)
        if (ch.unicode() < 128) ch = ch.toLower();
    return s;
}

// Next code after one drawn by nextSerial.
QString nextCode(const QString &code) { return QString::number(code.toLongLong() + 1); }
// Next document number of a series drawn by nextDocNo ("YS26121210001").
QString nextNumber(const QString &number)
{
    // The last five characters are the counter: "AB00012" gives "AB00013"; a counter of 99999
    // gives 100000, six digits, since rightJustified does not cut.
    const QString stem = number.left(number.size() - 5);
    return stem + QString::number(number.right(5).toInt() + 1).rightJustified(5, u'0');
}
} // namespace

PartnerImport::PartnerImport(PartnerKind kind) : m_kind(kind) {}

QString PartnerImport::nameField() const { return partnerSide(m_kind).col("name"); }

QString PartnerImport::recordNoun() const
{
    return m_kind == PartnerKind::Customer ? QStringLiteral("客户") : QStringLiteral("供货商");
}

void PartnerImport::beginRun(Connection &c)
{
    const PartnerSide &side = partnerSide(m_kind);
    // The level with kt_sn '1000' serves rows that name no level or an unknown one.
    m_defaultLevel = c.scalar(QStringLiteral("select kt_name from jxc_khtype where kt_sn='1000'"));
    // The write lock is held from here on: codes and voucher numbers are
    // drawn once and counted on.
    m_code = nextSerial(side.table, side.col("sn"));
    // Emptied, so the first voucher of the run draws its number from nextDocNo and later ones
    // count on from it.
    m_number.clear();
    // The names stored, read once (the stored names compare ignoring case).
    m_taken.clear();
    {
        const ResultSet names = c.select(QStringLiteral("select %1 from %2").arg(side.col("name"), side.table));
        // Extended by each imported row, so a name repeated within the sheet is refused the second
        // time.
        for (int r = 0; r < names.rowCount(); ++r) m_taken.insert(asciiLower(names.text(r, 0)));
    }
    // Codes that still have vouchers or ledger rows of the kind (left by older data).
    m_withRows.clear();
    {
        const ResultSet rows = c.select(QStringLiteral("select distinct k_ghskh from jxc_ysyfk_dj where k_type=? union "
                                                       "select distinct k_ghskh from jxc_ysyfk where k_type=?"),
                                        {side.kType, side.kType});
        for (int r = 0; r < rows.rowCount(); ++r) m_withRows.insert(rows.text(r, 0));
    }
}

ImportRowOutcome PartnerImport::importRow(Connection &c, int row)
{
    const bool customer = m_kind == PartnerKind::Customer;
    const PartnerSide &side = partnerSide(m_kind);
    auto text = [&](const ImportField &f) { return cell(row, QLatin1String(f.field)).trimmed().left(f.length); };
    const QString today = todayText();

    const QString name = cell(row, nameField()).trimmed().left(128);
    if (name.isEmpty())
        return ImportRowOutcome::refused(customer ? QStringLiteral("导入失败,客户名称不能为空!")
                                                  : QStringLiteral("导入失败,供货商名称不能为空!"));
    // Checked both as typed and through sqlSafeName, with ASCII case folded: a stored "abc"
    // refuses a row named "ABC".
    if (m_taken.contains(asciiLower(name)) || m_taken.contains(asciiLower(sqlSafeName(name))))
        return ImportRowOutcome::refused(customer ? QStringLiteral("导入失败,客户已经存在!")
                                                  : QStringLiteral("导入失败,供货商已经存在!"));
    QString amountText = cell(row, side.col("lwje"));
    // An empty amount counts as 0; the text is not trimmed.
    if (amountText.isEmpty()) amountText = QStringLiteral("0");
    if (const QString bad = impossibleNumberText(amountText, QStringLiteral("期初金额")); !bad.isEmpty())
        return ImportRowOutcome::refused(QStringLiteral("导入失败,") + bad);
    bool numeric = false;
    const double amount = amountText.toDouble(&numeric);
    if (!numeric) return ImportRowOutcome::refused(kImportAmountNotNumber);

    const QString region = text({"z_name", 16});
    QStringList cols;
    Params values;
    // A value of the sheet the row replaces is named in its status.
    QString remark;
    if (customer) {
        QString ktSn = QStringLiteral("1000"), ktName = m_defaultLevel;
        const QString level = text({"kt_name", 16});
        if (!level.isEmpty()) {
            // A known level takes its first kt_sn by id; an unknown one keeps 1000 and the default
            // name, and the row is still imported, with the remark in its status.
            const QString found = c.scalar(QStringLiteral("select kt_sn from jxc_khtype where kt_name=? order by id limit 1"), {level});
            if (!found.isEmpty()) {
                ktSn = found;
                ktName = level;
            } else {
                remark = QStringLiteral("客户类型“%1”不存在，将使用默认类型%2!").arg(level, m_defaultLevel);
            }
        }
        for (const ImportField &f : kCustomerFields) {
            // The amount goes in later as a number and the level from what the lookup chose, so
            // both are left out here.
            if (f.length == 0 || QLatin1String(f.field) == QLatin1String("kt_name")) continue;
            cols << QLatin1String(f.field);
            values << text(f);
        }
        cols << QStringLiteral("kh_jm") << QStringLiteral("kt_sn") << QStringLiteral("kt_name");
        values << pinyinInitialsAnsi(name) << ktSn << ktName;
        values[cols.indexOf(QStringLiteral("kh_name"))] = name;
    } else {
        for (const ImportField &f : kSupplierFields) {
            if (f.length == 0) continue;
            cols << QLatin1String(f.field);
            values << text(f);
        }
        values[cols.indexOf(QStringLiteral("ghs_name"))] = name;
        cols << QStringLiteral("ghs_jm") << QStringLiteral("ghs_yyrq") << QStringLiteral("ghs_wtrrq1") << QStringLiteral("ghs_pl");
        // ghs_yyrq gets today plus 240 months, ghs_wtrrq1 today and ghs_pl 0.
        values << sqlSafeName(pinyinInitialsAnsi(name)) << todayPlusMonthsText(240) << today << 0;
        for (const char *d : kSupplierDates60) {
            cols << QLatin1String(d);
            values << todayPlusMonthsText(60);
        }
    }
    cols << side.col("sn") << side.col("default") << side.col("forbid") << side.col("lwje") << QStringLiteral("ck_sn")
         << QStringLiteral("ck_name");
    // Every imported row gets 0 in the default and forbid columns and ck_sn -1 with its store
    // name.
    values << m_code << 0 << 0 << amount << QStringLiteral("-1") << QStringLiteral("所有仓库");
    QStringList marks;
    // One placeholder per column, so values must keep the same order and count as cols.
    for (int k = 0; k < cols.size(); ++k) marks << QStringLiteral("?");
    c.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(side.table, cols.join(u','), marks.join(u',')), values);
    // The test is on the text: an amount of "0.00" still writes a voucher of 0, while an empty one
    // does not.
    if (amountText != QLatin1String("0")) {
        m_number = m_number.isEmpty() ? nextDocNo(QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), side.docPrefix, today)
                                      : nextNumber(m_number);
        writeOpeningVoucher(m_kind, m_code, amount, customer ? QStringLiteral("导入时应收款") : QStringLiteral("导入时应付款"),
                            m_number, m_withRows.contains(m_code));
    }
    if (!customer) {
        const QString type = text({"gt_name", 16});
        // A supplier type not yet in jxc_ghstype is added with gt_default 0.
        if (!type.isEmpty() && c.scalar(QStringLiteral("select 1 from jxc_ghstype where gt_name=? limit 1"), {type}).isEmpty())
            insertWithSerial(QStringLiteral("jxc_ghstype"), QStringLiteral("gt_sn"), {QStringLiteral("gt_name"), QStringLiteral("gt_default")},
                             {type, 0});
    }
    ensureZone(region);
    m_taken.insert(asciiLower(name));
    // Code and name set advance only here; a refused row returns earlier and uses up neither a
    // code nor a voucher number.
    m_code = nextCode(m_code);
    return ImportRowOutcome::done(remark);
}
