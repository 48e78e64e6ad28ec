/*
 * Keeps the parameters form's table of controls and moves their values between the form and the
 * single row of each of the four parameter tables. readParams turns each stored column into a form
 * value by its control kind, filling what nothing is stored in from parameterUnstored or
 * unstoredCheck. paramsRefusal checks those values. saveParams applies the flag rules, turns the
 * values back into column values and updates each table's first row inside one transaction. The
 * stamp taken by paramsStamp when the form shows the values is compared again inside that
 * transaction, so a save stops when another workstation saved meanwhile; both writes end with
 * loadSysParams after their commit.
 */
#include "books/sys_params.h"
#include "base/password.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/row_stamp.h"
#include "books/schema.h"

namespace
{
using K = ParamKind;
// Short names for the four parameter tables; the controls and every loop over the tables use them,
// and the loops go in this C, X, P, E order.
const char *const C = "jxc_company";
const char *const X = "jxc_xtcs";
const char *const P = "jxc_poscs";
const char *const E = "jxc_email";

// The columns the form writes back of each table's one row, that row being
// the table's first (as the save updates it). A column or table the book
// lacks (the upgrade adds them at the sign-in) holds no value to stamp.
QString tableStamp(const char *table)
{
    const QString t = QLatin1String(table);
    // A missing table and an empty one both stamp as "-"; the stamp only moves away from "-" once
    // a row appears.
    if (!db().tableExists(t)) return QStringLiteral("-");
    QStringList columns;
    // Only this table's controls whose column the book has are stamped; qstrcmp compares the table
    // names as C strings, since the controls hold char pointers.
    for (const ParamControl &c : paramControls())
        if (qstrcmp(c.table, table) == 0 && db().columnExists(t, QLatin1String(c.column))) columns << QLatin1String(c.column);
    // min(id) picks the same row that saveParams updates; an empty result means the table has no
    // row.
    const QString id = queryScalar(QStringLiteral("select min(id) from %1").arg(t));
    // "-" marks a table without its row, which another workstation may add
    return id.isEmpty() ? QStringLiteral("-") : EditedRow{t, columns, QStringLiteral("id")}.stamp(id.toLongLong());
}
} // namespace

const std::vector<ParamControl> &paramControls()
{
    // Built once on first call; this order is the order readParams reads, saveParams writes and
    // unstoredReadings lists. For Int and Decimal the last two numbers are the field's range, so
    // cs_xsws takes -9 to 9 here while saveParams clamps it to 0..8.
    static const std::vector<ParamControl> t{
        {C, "c_name", "公司全名：", K::Text, 0, {}, 64},
        {C, "c_jc", "公司简名：", K::Text, 0, {}, 16},
        {C, "c_tele", "联系电话：", K::Text, 0, {}, 32},
        {C, "c_lxr", "联系人：", K::Text, 0, {}, 32},
        {C, "c_address", "联系地址：", K::Text, 0, {}, 128},
        {C, "c_note", "备        注：", K::Text, 0, {}, 200},

        {X, "cs_cgdj", "采购进货、采购退货的单价显示为：", K::List, 1, {"平均进价", "最近进价", "预设进价"}},
        {X, "cs_xsdj", "销售时默认销售价格显示为：", K::List, 1, {"预设售价", "该客户上次售价"}},
        {X, "cs_xsjgts", "应收应付与实收实付之间的差额用…平衡", K::List, 1, {"平摊法", "优惠商品"}},
        {X, "cs_activatets", "支付方式默认为", K::List, 1, {"实付结算", "余额记帐"}},
        {X, "cs_cgje", "采购进货实付金额默认为", K::List, 1, {"应付金额", "零"}},
        {X, "cs_xsje", "商品销售实收金额默认为", K::List, 1, {"应收金额", "零"}},
        {X, "cs_djrq", "采购、销售单据日期默认为", K::List, 1, {"系统日期", "上单日期"}},
        {X, "cs_dysx", "采购单、销售单商品打印顺序", K::List, 1, {"默认顺序", "商品编号顺序", "商品名称顺序"}},
        {X, "cs_cs031", "界面字体大小：", K::List, 1, {"8号", "9号", "10号(最佳)", "11号(不推荐)", "12号(不推荐)"}},
        {X, "cs_xsws", "系统金额小数位数：", K::Int, 1, {}, 9, -9},
        {X, "cs_cbjs", "系统数量小数位数：", K::Int, 1, {}, 9, -9},
        {X, "cs_zjews", "合计金额保留", K::Check, 1},
        {X, "cs_jews", "位小数，单价位数不变", K::Int, 1, {}, 9, -9},
        {X, "cs_tax", "默认税率：(%)", K::Decimal, 1, {}, 100},
        {X, "cs_zdzk", "最低销售折扣：(1为不打折,0.8为打8折)", K::Decimal, 1, {}, 1, -1},
        {X, "cs_hbfh", "金额前面货币符号：", K::Text, 1, {}, 3},
        {X, "cs_cs015", "销售单使用固定", K::Check, 1},
        {X, "cs_cs005", "行打印(销售单)", K::Int, 1, {}, 99},
        {X, "cs_cs019", "采购单使用固定", K::Check, 1},
        {X, "cs_cs006", "行打印(采购单)", K::Int, 1, {}, 99},
        {X, "cs_hs", "启用商品含税功能(采购、销售类单据)", K::Check, 1},
        {X, "cs_xgdj", "销售时允许修改销售单价", K::Check, 1},
        {X, "cs_ysdh", "采购进货或销售时有原始单号", K::Check, 1},
        {X, "cs_xjyh", "启用现金银行功能", K::Check, 1},
        {X, "cs_spbh", "增加商品基本信息时商品自动编号", K::Check, 1},
        {X, "cs_ct", "采购退货时只能退该供货商供应的商品", K::Check, 1},
        {X, "cs_cgyh", "操作员与仓库绑定", K::IntCheck, 1},
        {X, "cs_xt", "销售退货时只能退向该客户销售过的商品", K::Check, 1},
        {X, "cs_shtc", "操作员、供货商、客户、经办人与仓库绑定", K::Check, 1},
        {X, "cs_employ", "采购时显示当前供货商历史信息", K::Check, 1},
        {X, "cs_xsyh", "商品销售时业务员与客户绑定", K::IntCheck, 1},
        {X, "cs_shdj", "单据保存后直接审核(选中后审核权限将被忽略)", K::Check, 1},
        {X, "cs_activate", "销售时显示当前客户历史信息", K::Check, 1},
        {X, "cs_tmzdsc", "选择商品时，双击商品可以自动选择", K::Check, 1},
        {X, "cs_lsj", "启用商品销售零售价", K::Check, 1},
        {X, "cs_djzddy", "销售单据保存时自动打印", K::Check, 1},
        {X, "cs_barunique", "启用单据付款功能", K::Check, 1},
        {X, "cs_cs016", "采购单保存时自动打印", K::Check, 1},
        {X, "cs_jhzk", "启用商品折扣功能", K::Check, 1},
        {X, "cs_bcqdy", "单据保存之前不能打印", K::Check, 1},
        {X, "cs_zerocost", "启用单据收款功能", K::Check, 1},
        {X, "cs_hcj", "选择商品时，按回车键开始查询", K::Check, 1},
        {X, "cs_cs002", "销售时允许修改销售成本价", K::Check, 1},
        {X, "cs_cs010", "打印销售单时选择打印格式", K::Check, 1},
        {X, "cs_cs001", "客户预付款不足时给出提醒", K::Check, 1},
        {X, "cs_cs011", "打印采购单时选择打印格式", K::Check, 1},
        {X, "cs_cs013", "启用商品等级批发价(1--5级)", K::Check, 1},
        {X, "cs_cs007", "启用采购订单功能", K::Check, 1},
        {X, "cs_fzdw", "启用商品辅助单位、一品多码功能", K::Check, 1},
        {X, "cs_cs008", "启用销售订单功能", K::Check, 1},
        {X, "cs_cs003", "商品库存中显示第一个辅助单位的数量", K::Check, 1},
        {X, "cs_tx", "程序启动时弹出提醒窗口", K::Check, 1},
        {X, "cs_kddy", "采购、销售添加运费、包装费", K::Check, 1},
        {X, "cs_cs012", "在商品信息中加入货架信息", K::Check, 1},
        {X, "cs_mryt", "程序启动时显示每日一贴", K::Check, 1},
        {X, "cs_kc", "库存为零时允许采购退货、销售", K::Check, 1},
        {X, "cs_sms", "会员充值、消费时自动发短信", K::Check, 1},
        {X, "cs_cs020", "启用采购单拍照功能", K::Check, 1},
        {X, "cs_employts", "打印销售单商品不同批次商品合并打印", K::IntCheck, 1},
        {X, "cs_posrq", "有效日期到日", K::Check, 1},
        {X, "cs_cs023", "进销存汇总表显示差额", K::Check, 1},
        {X, "cs_cs025", "供货商中加入食品药品注册信息", K::Check, 1},
        {X, "cs_posblur", "启用POS销售功能", K::Check, 1},
        {X, "cs_cs017", "过期商品不能销售", K::Check, 1},

        {X, "cs_posdj", "POS前端允许修改单价和折扣", K::Check, 2},
        {X, "cs_poshooktoday", "POS前端仅保存当天挂单信息", K::Check, 2},
        {X, "cs_tjcyjf", "特价商品参与积分", K::Check, 2},
        {X, "cs_posfkws", "POS端结账小数位数：", K::Int, 2, {}, 9},
        {X, "cs_possk", "同一条码重复扫描时数量自动累加", K::Check, 2},
        {P,
         "pos_tmlx",
         "条码类型：",
         K::List,
         2,
         {"无", "数量(13位)", "金额(13位)", "数量+金额(18位)", "数量+单价(18位)", "金额+数量(18位)",
          "单价+数量(18位)"}},
        {P, "pos_jzqz", "计重商品前缀：", K::Int, 2, {}, 99},
        {P, "pos_jsqz", "计数商品前缀：", K::Int, 2, {}, 99},
        {P, "pos_jews", "金额小数位数：", K::Int, 2, {}, 9},
        {P, "pos_djws", "单价小数位数：", K::Int, 2, {}, 9},
        {P, "pos_zlws", "重量小数位数：", K::Int, 2, {}, 9},
        {P, "pos_qxjk", "钱箱接口：", K::List, 2, {"无", "接小票机USB", "接小票机LPT "}},
        {P, "pos_dkqx", "结帐时自动打开钱箱", K::Check, 2},
        {P,
         "pos_kxjk",
         "客显接口：",
         K::List,
         2,
         {"无", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}},
        {X, "cs_cs004", "客显速率：", K::List, 2, {"2400", "9600"}},

        {E, "e_lx", "邮箱类型：", K::List, 3, {"无", "我有邮箱授权密码", "使用公共邮箱发送"}},
        {E, "e_smtp", "SMTP邮件服务器：", K::Text, 3, {}, 64},
        {E, "e_sqpwd", "邮箱授权密码：", K::Text, 3, {}, 32},
        {E, "e_email", "邮箱完整地址：", K::Text, 3, {}, 64},
        {E, "e_fj1", "商品销售汇总表", K::Check, 3},
        {E, "e_fj2", "商品销售分类统计表", K::Check, 3},
        {E, "e_fj3", "业务员业绩统计", K::Check, 3},
        {E, "e_fj4", "入库日报", K::Check, 3},
    };
    return t;
}

namespace
{
// How the parameters read an on/off column nothing is stored in.
bool unstoredCheck(const ParamControl &c)
{
    // Only jxc_xtcs flags take what parameterFlagOn gives for an empty stored text; an unstored
    // flag of any other table reads off.
    return qstrcmp(c.table, X) == 0 && parameterFlagOn(QLatin1String(c.column), QString());
}
} // namespace

QVariant parameterUnstored(const QString &column)
{
    // Holds the number and list columns (every kind but Text and Check), built once; a column
    // outside it, a text or a flag, gets an invalid value.
    static const QHash<QString, ParamKind> numbers = [] {
        QHash<QString, ParamKind> h;
        for (const ParamControl &c : paramControls())
            if (c.kind != K::Text && c.kind != K::Check) h.insert(QLatin1String(c.column), c.kind);
        return h;
    }();
    const auto it = numbers.constFind(column);
    if (it == numbers.cend()) return {};
    // Checked after the lookup, so only form columns get a value; cs_jews reads as 2 decimals when
    // nothing is stored.
    if (column == QLatin1String("cs_jews")) return 2;
    // Read as 9600 unless 0 is stored (the login state's reader).
    if (column == QLatin1String("cs_cs004")) return 1;
    // These three lists return invalid, which readParams turns into -1 (no item chosen) and
    // saveParams into NULL, so they stay unstored.
    if (column == QLatin1String("cs_xsdj") || column == QLatin1String("cs_xsjgts") || column == QLatin1String("cs_dysx"))
        return {};
    // Every other number reads as 0, a double for Decimal columns (cs_tax, cs_zdzk) and an int
    // otherwise, IntCheck included.
    return *it == K::Decimal ? QVariant(0.0) : QVariant(0);
}

std::vector<UnstoredReading> unstoredReadings()
{
    std::vector<UnstoredReading> r;
    // Keeps the paramControls order; texts, flags and the three lists without a reading are left
    // out.
    for (const ParamControl &c : paramControls())
        if (const QVariant u = parameterUnstored(QLatin1String(c.column)); u.isValid()) r.push_back({c.table, c.column, u});
    return r;
}

void addMissingParameterColumns(const std::vector<UnstoredReading> &readings)
{
    Connection &c = db();
    // Only tables that exist and have a schema definition gain columns; a missing table is not
    // created here.
    for (const char *name : {C, X, P, E}) {
        const QString table = QString::fromLatin1(name);
        const TableDef *def = findTableDef(table);
        if (!def || !c.tableExists(table)) continue;
        // Each column of the definition the table lacks is added with its declaration from
        // columnDeclSql.
        for (const ColumnDef &col : def->columns)
            if (!c.columnExists(table, QString::fromLatin1(col.name)))
                c.execScript(QStringLiteral("alter table [%1] add %2").arg(table, columnDeclSql(col)));
    }
    // Runs after the columns are added, so a column just added and still empty also gets its
    // reading. NULL and '' both count as nothing stored, as readParams treats an empty text; a
    // stored value is never overwritten.
    for (const UnstoredReading &u : readings) {
        const QString table = QString::fromLatin1(u.table), column = QString::fromLatin1(u.column);
        if (!c.tableExists(table) || !c.columnExists(table, column)) continue;
        c.exec(QStringLiteral("update [%1] set [%2]=? where [%2] is null or [%2]=''").arg(table, column), {u.value});
    }
}

const std::vector<SmtpHost> &smtpHosts()
{
    static const std::vector<SmtpHost> h{
        {"163邮箱SMTP(&X)", "smtp.163.com"}, {"QQ邮箱SMTP(&Y)", "smtp.qq.com"}, {"新浪邮箱SMTP(&Z)", "smtp.sina.com"}};
    return h;
}

ParamValues readParams()
{
    ParamValues v;
    // Each existing table is read whole once; only the first result row (row 0) is used below.
    QHash<QString, ResultSet> rows;
    for (const char *t : {C, X, P, E})
        if (db().tableExists(QLatin1String(t)))
            rows.insert(QLatin1String(t), openSelect(QStringLiteral("select * from %1").arg(QLatin1String(t))));
    for (const ParamControl &c : paramControls()) {
        const auto found = rows.constFind(QLatin1String(c.table));
        // A control whose table is missing gets an empty result and so takes the same unstored
        // path as an empty column.
        const ResultSet rs = found == rows.cend() ? ResultSet() : *found; // no table: no row
        const QString col = QLatin1String(c.column);
        // No row and a missing column both give an empty text, like NULL or '', so all of them
        // read as unstored below.
        const QString text = rs.isEmpty() || rs.col(col) < 0 ? QString() : rs.text(0, col);
        switch (c.kind) {
        case K::Text:
            v.insert(col, text);
            break;
        case K::Check:
            v.insert(col, text.isEmpty() ? unstoredCheck(c) : isTrue(text));
            break;
        case K::IntCheck:
            // Only the exact text "1" ticks an IntCheck column; "2" or "true" reads 0.
            v.insert(col, text == QLatin1String("1") ? 1 : 0);
            break;
        case K::List:
        case K::Int:
            // Example: cs_cs004 with nothing stored reads 1, the second item; cs_dysx with nothing
            // stored reads -1.
            if (text.isEmpty()) {
                const QVariant unstored = parameterUnstored(col);
                v.insert(col, unstored.isValid() ? unstored.toInt() : -1); // -1: no item chosen
            } else {
                v.insert(col, text.toInt());
            }
            break;
        case K::Decimal:
            // An invalid unstored value would convert to 0.0 here, though every Decimal control
            // gets a valid one.
            v.insert(col, text.isEmpty() ? parameterUnstored(col).toDouble() : text.toDouble());
            break;
        }
    }
    // the authorisation password is never shown back
    v.insert(QStringLiteral("e_sqpwd"), QString());
    return v;
}

QString paramsStamp()
{
    QStringList stamps;
    // One stamp per table in fixed order, joined by the record separator 0x1e, so that saveParams
    // can compare them as one string.
    for (const char *t : {C, X, P, E}) stamps << tableStamp(t);
    return stamps.join(QChar(0x1e));
}

QString paramsRefusal(const ParamValues &v)
{
    // Values are trimmed before they are checked, as saveParams stores texts trimmed.
    auto text = [&v](const char *c) { return v.value(QLatin1String(c)).toString().trimmed(); };
    if (text("c_name").isEmpty() || text("c_jc").isEmpty()) return QStringLiteral("公司信息必须填写！");
    const int type = v.value(QStringLiteral("e_lx")).toInt();
    // Any mailbox type other than 0 needs an address holding both '@' and '.'.
    if (type != 0) {
        const QString mail = text("e_email");
        if (mail.isEmpty()) return QStringLiteral("邮箱地址必须输入！");
        if (!mail.contains(QLatin1Char('@')) || !mail.contains(QLatin1Char('.')))
            return QStringLiteral("邮箱地址不对，请重新输入！");
    }
    if (type == 1) {
        // readParams blanks e_sqpwd, so an empty field still passes when the book already holds a
        // password, which saveParams then keeps.
        const bool pwdFilled =
            !text("e_sqpwd").isEmpty() || !queryScalar(QStringLiteral("select e_sqpwd from jxc_email")).isEmpty();
        if (text("e_smtp").isEmpty() || !pwdFilled) return QStringLiteral("SMTP邮件服务器和邮箱授权密码必须输入！");
        // The checks run in order and the first refusal wins: company names, then the address,
        // then the SMTP pair.
        if (!text("e_smtp").contains(QLatin1Char('.'))) return QStringLiteral("SMTP邮件服务器不正确，请重新输入！");
    }
    return {};
}

QString saveParams(ParamValues v, const QString &seen)
{
    auto on = [&v](const char *c) { return v.value(QLatin1String(c)).toBool(); };
    // A value a flag governs goes while the flag is off, but for a save that
    // leaves both as the book holds them.
    const ParamValues stored = readParams();
    auto clears = [&](const char *flag, const char *value) {
        const QString f = QLatin1String(flag), c = QLatin1String(value);
        // Example: the book holds cs_hs off with cs_tax 13. A save with cs_hs still off and tax
        // still 13 keeps 13. Typing 10 with cs_hs off, or switching cs_hs off from on, stores 0.
        return !on(flag) && !(!stored.value(f).toBool() && v.value(c) == stored.value(c));
    };
    auto clamp = [&v](const char *c, int lo, int hi) {
        v.insert(QLatin1String(c), qBound(lo, v.value(QLatin1String(c)).toInt(), hi));
    };
    // Decimal places are clamped to 0..8 whatever the form's -9..9 range allowed: 12 becomes 8 and
    // -3 becomes 0.
    clamp("cs_xsws", 0, 8);
    clamp("cs_cbjs", 0, 8);
    clamp("cs_jews", 0, 8);
    // cs_jews only counts while cs_zjews is ticked; unticked it is stored as 0, with no exception
    // for an unchanged book.
    if (!on("cs_zjews")) v.insert(QStringLiteral("cs_jews"), 0);
    if (clears("cs_hs", "cs_tax")) v.insert(QStringLiteral("cs_tax"), 0.0);
    // A negative lowest discount is stored as 0 even with cs_jhzk on.
    if (clears("cs_jhzk", "cs_zdzk") || v.value(QStringLiteral("cs_zdzk")).toDouble() < 0) v.insert(QStringLiteral("cs_zdzk"), 0.0);
    if (clears("cs_cs015", "cs_cs005")) v.insert(QStringLiteral("cs_cs005"), 0);
    if (clears("cs_cs019", "cs_cs006")) v.insert(QStringLiteral("cs_cs006"), 0);
    if (clears("cs_fzdw", "cs_cs003")) v.insert(QStringLiteral("cs_cs003"), false);
    const int type = v.value(QStringLiteral("e_lx")).toInt();
    // Mailbox type 0 unticks every report attachment, which also keeps e_send at 0 below.
    if (type == 0)
        for (const char *f : {"e_fj1", "e_fj2", "e_fj3", "e_fj4"}) v.insert(QLatin1String(f), false);

    QHash<QString, QStringList> sets;
    QHash<QString, Params> values;
    // A flag nothing is stored in, left as it reads, stays unstored: the
    // program may read it otherwise elsewhere (parameterFlagKeptUnstored).
    QSet<QString> untouched;
    // Builds, per table, parallel lists of columns and values in paramControls order; sets[t][i]
    // goes with values[t][i].
    for (const ParamControl &c : paramControls()) {
        const QString col = QLatin1String(c.column), table = QLatin1String(c.table);
        QVariant val = v.value(col);
        switch (c.kind) {
        case K::Text: {
            QString s = val.toString().trimmed();
            // Company texts go through sqlSafeName before the cut, so maxLen counts the cleaned
            // characters; c_name keeps at most 64.
            if (table == QLatin1String(C)) s = sqlSafeName(s).left(c.maxLen);
            if (col == QLatin1String("cs_hbfh")) s = s.left(3);
            if (col == QLatin1String("e_sqpwd")) {
                if (s.isEmpty()) continue; // an empty field keeps the stored password
                // A typed password is stored only as the result of hashPassword.
                s = hashPassword(s);
            }
            val = s;
            break;
        }
        case K::Check:
            // A flag equal to its unstored reading is marked untouched. It is still written as 1
            // or 0 unless the row's stored text is empty, which the update loop checks.
            if (val.toBool() == unstoredCheck(c)) untouched.insert(col);
            val = val.toBool() ? 1 : 0;
            break;
        case K::IntCheck:
            val = val.toInt() == 1 ? 1 : 0;
            break;
        case K::List:
            // No item chosen keeps a list unstored, as it was read.
            val = val.toInt() < 0 ? QVariant() : QVariant(val.toInt());
            break;
        case K::Int:
            // The two POS prefixes are written as number text, the other Int columns as integers.
            val = table == QLatin1String(P) && (col == QLatin1String("pos_jzqz") || col == QLatin1String("pos_jsqz"))
                      ? QVariant(QString::number(val.toInt()))
                      : QVariant(val.toInt());
            break;
        case K::Decimal:
            val = val.toDouble();
            break;
        }
        sets[table] << col;
        values[table] << val;
    }
    bool anyAttachment = false;
    // Read after the type 0 reset, so with no mailbox no attachment counts.
    for (const char *f : {"e_fj1", "e_fj2", "e_fj3", "e_fj4"}) anyAttachment = anyAttachment || on(f);
    // Three jxc_email columns that no control shows are written on each save: e_fj9 0, e_date
    // empty, and e_send 1 only for a mailbox type other than 0 with a report ticked.
    sets[QLatin1String(E)] << QStringLiteral("e_fj9") << QStringLiteral("e_date") << QStringLiteral("e_send");
    values[QLatin1String(E)] << 0 << QStringLiteral("") << ((type != 0 && anyAttachment) ? 1 : 0);

    {
        // Everything from the stamp check to the last update runs in this transaction; the early
        // return below leaves before the commit.
        Transaction tx(db());
        // Parameters another workstation saved since the form showed them are not undone.
        if (!seen.isEmpty() && paramsStamp() != seen) return kRowChangedElsewhere;
        // A column the book lacks (its stamp may be current all the same)
        // is added first, holding what was read while it was missing.
        addMissingParameterColumns(unstoredReadings());
        for (const char *t : {C, X, P, E}) {
            const QString table = QLatin1String(t);
            // one row per table: the first one is kept and updated in place
            const QString minId = QStringLiteral("select min(id) from %1").arg(table);
            // A table with no row first gets one with its column defaults, so the update always
            // has a row; min(id) is read again to find it.
            if (queryScalar(minId).isEmpty()) execSql(QStringLiteral("insert into %1 default values").arg(table));
            const QString id = queryScalar(minId);
            // The current row is read only to see which untouched flags are still empty there.
            const ResultSet row = openSelect(QStringLiteral("select * from %1 where id=?").arg(table), {id});
            QStringList assignments;
            Params p;
            for (int i = 0; i < sets[table].size(); ++i) {
                const QString &col = sets[table][i];
                // Example: cs_cs017 unstored in the book and left at its reading is skipped, so it
                // stays empty; had the book stored 0 there, 0 is written again.
                if (untouched.contains(col) && row.text(0, col).isEmpty()) continue;
                assignments << col + QStringLiteral("=?");
                p << values[table][i];
            }
            // All collected columns of the table go in one update of that row; columns no control
            // names keep their values.
            execSql(QStringLiteral("update %1 set %2 where id=?").arg(table, assignments.join(QLatin1Char(','))), p << id);
        }
        tx.commit();
    }
    // Runs after the commit, so the program's parameters match what was written; a refused save
    // returns before this.
    loadSysParams();
    return {};
}

void restoreDefaultParams()
{
    {
        // Both rebuilds and the cs_employdate write share one transaction, and loadSysParams
        // follows the commit.
        Transaction tx(db());
        createXtcs();
        createEmail();
        execSql(QStringLiteral("update jxc_xtcs set cs_employdate='1900-01-01'"));
        tx.commit();
    }
    loadSysParams();
}
