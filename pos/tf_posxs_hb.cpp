/*
 * Runs the shift handover for the logged-in cashier on two tabs. The first shows the totals
 * pos::shiftTotals computes between the shift start passed in and the end time, prefills the
 * amount handed with the amount due, and on confirmation saves through pos::saveHandover, which
 * returns the new row's id. That id, not a later lookup, drives the optional receipt. The second
 * tab lists past handovers by date range and operator in Q_Jbgl, reprints a chosen one through the
 * same receipt routine and exports the grid. FormActivate fills the end time, the history range,
 * the operator list and the current totals.
 */
#include "pos/tf_posxs_hb.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/para.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "ui/data_grid.h"
#include "ui/date_ranges.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/query_form/query_columns.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
using F = ColFormat;
using S = ColFooter;
using R = ColRight;
const char *const kTime = "交班时间";
const char *const kSales = "销售信息";
const char *const kTop = "会员充值情况";
const char *const kPay = "交款情况";
// Columns of the history grid, each tagged with the band it sits under: shift times, sales, member
// top-ups and payment in.
const QueryColumn kCols[] = {
    {"a_name", "操作员", 80, F::Text, S::Count, "记录数：", R::Always, false, false, kTime},
    {"jb_begintime", "开始时间", 140, F::Text, S::None, nullptr, R::Always, false, false, kTime},
    {"jb_endtime", "结束时间", 140, F::Text, S::None, nullptr, R::Always, false, false, kTime},
    {"jb_czkje", "储值卡额", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kSales},
    {"jb_xjje", "现金金额", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kSales},
    {"jb_yhkje", "信用卡额", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kSales},
    {"jb_djqje", "银行卡额", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kSales},
    {"jb_wxje", "微信金额", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kSales},
    {"jb_zfbje", "支付宝", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kSales},
    {"jb_xsje", "销售金额", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kSales},
    {"jb_mlje", "抹零金额", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kSales},
    {"jb_zlje", "找零金额", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kSales},
    {"jb_thje", "退货金额", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kSales},
    {"jb_rkje", "入款金额", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kSales},
    {"jb_ckje", "已出款额", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kSales},
    {"jb_xjje2", "现金金额", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kTop},
    {"jb_yhkje2", "信用卡额", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kTop},
    {"jb_wxje2", "微信金额", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kTop},
    {"jb_zfbje2", "支付宝", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kTop},
    {"jb_xfje", "充值金额", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kTop},
    {"jb_zlje2", "找零金额", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kTop},
    {"jb_yjje", "应交款额", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kPay},
    {"jb_sjje", "实交款额", 80, F::Amount, S::Sum, nullptr, R::Always, false, false, kPay},
    {"jb_note", "备注", 140, F::Text, S::None, nullptr, R::Always, false, false, kPay},
};
// Combo entry meaning every operator; the search turns it into an empty name.
const QString kAll = QStringLiteral("所有操作员");

QString figure(double v) { return numText(roundN(v, 8)); }
} // namespace

TF_Posxs_Hb::TF_Posxs_Hb(const QString &shiftStart, QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Posxs_Hb"));
    setWindowTitle(QStringLiteral("交班小票"));
    setEnterMovesFocus(true);
    resize(760, 560);
    auto *lay = new QVBoxLayout(this);
    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    lay->addWidget(RzPageControl1);

    // ---------------------------------------------------------------- 当前交班信息
    auto *cur = new QWidget;
    cur->setObjectName(QStringLiteral("TabSheet1"));
    RzPageControl1->addTab(cur, QStringLiteral("当前交班信息"));
    auto *cl = new QVBoxLayout(cur);
    auto *head = new QHBoxLayout;
    aname = labelNamed(cur, "aname");
    // The shift start arrives as text in the same format bound() produces; if it does not parse,
    // the start falls back to today at 00:00.
    const QDateTime start = QDateTime::fromString(shiftStart, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    tsdate = dateEdit(cur, "tsdate", start.isValid() ? start.date() : sysToday());
    tstime = new QTimeEdit(start.isValid() ? start.time() : QTime(0, 0), cur);
    tstime->setObjectName(QStringLiteral("tstime"));
    tstime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    tedate = dateEdit(cur, "tedate", sysToday());
    tetime = new QTimeEdit(cur);
    tetime->setObjectName(QStringLiteral("tetime"));
    tetime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    head->addWidget(new QLabel(QStringLiteral("收银员："), cur));
    head->addWidget(aname);
    head->addWidget(new QLabel(QStringLiteral("当班时间："), cur));
    head->addWidget(tsdate);
    head->addWidget(tstime);
    head->addWidget(new QLabel(QStringLiteral("至"), cur));
    head->addWidget(tedate);
    head->addWidget(tetime);
    head->addStretch();
    cl->addLayout(head);
    auto *grid = new QGridLayout;
    int row = 0, col = 0;
    // Lays out three caption/value pairs per grid row, the caption in column col*2 and the value
    // beside it; the twelve sales figures fill rows 0 to 3.
    auto fig = [&](const char *name, const QString &caption) {
        QLabel *l = labelNamed(cur, name, QStringLiteral("0"));
        l->setMinimumWidth(110);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(new QLabel(caption, cur), row, col * 2);
        grid->addWidget(l, row, col * 2 + 1);
        if (++col == 3) {
            col = 0;
            ++row;
        }
        return l;
    };
    lczk = fig("lczk", QStringLiteral("储值卡额："));
    lxj = fig("lxj", QStringLiteral("现金金额："));
    lyhk = fig("lyhk", QStringLiteral("信用卡额："));
    ldjq = fig("ldjq", QStringLiteral("银行卡额："));
    lwx = fig("lwx", QStringLiteral("微信金额："));
    lzfb = fig("lzfb", QStringLiteral("支付宝："));
    lxsje = fig("lxsje", QStringLiteral("销售金额："));
    lmlje = fig("lmlje", QStringLiteral("抹零金额："));
    lzlje = fig("lzlje", QStringLiteral("找零金额："));
    lthje = fig("lthje", QStringLiteral("退货金额："));
    lrkje = fig("lrkje", QStringLiteral("入款金额："));
    lckje = fig("lckje", QStringLiteral("已出款额："));
    // Row 4 stays empty and the header takes row 5, so the top-ups start on row 6 and fill rows 6
    // and 7.
    row += 1;
    col = 0;
    grid->addWidget(new QLabel(QStringLiteral("会员充值："), cur), row++, 0);
    lxj2 = fig("lxj2", QStringLiteral("现金金额："));
    lyhk2 = fig("lyhk2", QStringLiteral("信用卡额："));
    lwx2 = fig("lwx2", QStringLiteral("微信金额："));
    lzfb2 = fig("lzfb2", QStringLiteral("支付宝："));
    lxsje2 = fig("lxsje2", QStringLiteral("充值金额："));
    lzlje2 = fig("lzlje2", QStringLiteral("找零金额："));
    // After the top-ups row is 8; the skip puts the amount due on row 9 at column 0, with the
    // handed amount in columns 2 and 3 of that same row.
    row += 1;
    col = 0;
    lyjje = fig("lyjje", QStringLiteral("应交款额："));
    tsjje = lineEdit(cur, "tsjje");
    tsjje->setMaxLength(10);
    // Two decimals, C locale so the decimal point is '.' whatever the system locale; the
    // ten-character limit caps the text apart from the range.
    auto *v = new QDoubleValidator(-999999999, 9999999999.0, 2, tsjje);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    tsjje->setValidator(v);
    tsjje->setMaximumWidth(140);
    tsjje->setAlignment(Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("实交款额："), cur), row, 2);
    grid->addWidget(tsjje, row, 3);
    grid->addWidget(new QLabel(QStringLiteral("单位：（元）"), cur), row, 4);
    ++row;
    tnote = lineEdit(cur, "tnote");
    // Notes longer than 64 characters cannot be typed.
    tnote->setMaxLength(64);
    grid->addWidget(new QLabel(QStringLiteral("备注："), cur), row, 0);
    grid->addWidget(tnote, row, 1, 1, 5);
    grid->setHorizontalSpacing(16);
    grid->setColumnStretch(6, 1);
    cl->addLayout(grid);
    cl->addStretch();
    auto *bar = new QHBoxLayout;
    chkPrint = new QCheckBox(QStringLiteral("打印交班小票(F4)"), cur);
    chkPrint->setObjectName(QStringLiteral("chkPrint"));
    // A handover receipt is printed unless the cashier unticks this.
    chkPrint->setChecked(true);
    bar->addWidget(chkPrint);
    bar->addStretch();
    QPushButton *ok = addButton(cur, bar, "btnOK", QStringLiteral("确定交班(F5)"));
    QPushButton *tj = addButton(cur, bar, "btnJbtj", QStringLiteral("重新统计(F3)"));
    QPushButton *exit = addButton(cur, bar, "btnExit", QStringLiteral("取消交班(Esc)"));
    cl->addLayout(bar);
    connect(ok, &QPushButton::clicked, this, &TF_Posxs_Hb::btnOKClick);
    connect(tj, &QPushButton::clicked, this, &TF_Posxs_Hb::btnJbtjClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bindKey(Qt::Key_F5, ok);
    bindKey(Qt::Key_F3, tj);

    // ---------------------------------------------------------------- 历次交班记录
    auto *hist = new QWidget;
    hist->setObjectName(QStringLiteral("TabSheet2"));
    RzPageControl1->addTab(hist, QStringLiteral("历次交班记录"));
    auto *hl = new QVBoxLayout(hist);
    auto *filters = new QHBoxLayout;
    tdate1 = dateEdit(hist, "tdate1");
    tdate2 = dateEdit(hist, "tdate2");
    btnMenu = new QComboBox(hist);
    btnMenu->setObjectName(QStringLiteral("btnMenu"));
    fillDatePresets(btnMenu);
    comAdmin = keyedCombo(hist, "comAdmin");
    filters->addWidget(new QLabel(QStringLiteral("交班日期："), hist));
    filters->addWidget(tdate1);
    filters->addWidget(new QLabel(QStringLiteral("至"), hist));
    filters->addWidget(tdate2);
    filters->addWidget(btnMenu);
    filters->addWidget(new QLabel(QStringLiteral("操作员："), hist));
    filters->addWidget(comAdmin);
    QPushButton *search = addButton(hist, filters, "btnSearch1", QStringLiteral("查询(F2)"));
    filters->addStretch();
    hl->addLayout(filters);
    cxGrid = new DataGrid(hist);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    cxGrid->setDataset(&Q_Jbgl);
    addQueryColumns(cxGrid, kCols);
    hl->addWidget(cxGrid, 1);
    auto *hbar = new QHBoxLayout;
    hbar->addStretch();
    QPushButton *look = addButton(hist, hbar, "btn_ChaKan", QStringLiteral("查看单据"));
    QPushButton *exp = addButton(hist, hbar, "btn_Export", QStringLiteral("导出"));
    QPushButton *quit = addButton(hist, hbar, "btnExit1", QStringLiteral("退出"));
    hl->addLayout(hbar);
    connect(search, &QPushButton::clicked, this, &TF_Posxs_Hb::btnSearch1Click);
    connect(look, &QPushButton::clicked, this, &TF_Posxs_Hb::btn_ChaKanClick);
    connect(exp, &QPushButton::clicked, this, &TF_Posxs_Hb::btn_ExportClick);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    // Picking a date preset applies it to the two dates and searches at once.
    connect(btnMenu, &QComboBox::activated, this, [this] {
        applyDatePreset(btnMenu, tdate1, tdate2);
        btnSearch1Click();
    });
    // Switching to the history tab (index 1) refreshes its list.
    connect(RzPageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) btnSearch1Click();
    });
    bindKey(Qt::Key_F2, search);
}

void TF_Posxs_Hb::FormActivate()
{
    // Each activation starts on the current shift page with the end set to the present moment; the
    // history covers the month so far.
    RzPageControl1->setCurrentIndex(0);
    aname->setText(adminName);
    const QDateTime now = sysNow();
    tedate->setDate(now.date());
    tetime->setTime(now.time());
    const QDate today = sysToday();
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    // Recomputing comes last, after the end time is set, so the totals run up to the moment the
    // form opened.
    btnJbtjClick();
    // Only the admin role gets the full operator list with the all-operators entry; anyone else
    // sees just their own name, so their searches pass only that name.
    if (roleSn == kAdminRole) {
        fillCombo(*comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn"),
                  QStringLiteral("id"), kAll);
    } else {
        comAdmin->clear();
        comAdmin->addKeyed(adminName, adminSn);
    }
    comAdmin->selectText(adminName);
}

// Closing the form releases the history dataset.
void TF_Posxs_Hb::FormClose() { Q_Jbgl.close(); }

void TF_Posxs_Hb::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    // Esc leaves without a handover from either page.
    if (key != Qt::Key_Escape) return;
    key = 0;
    reject();
}

QString TF_Posxs_Hb::bound(const QDateEdit *d, const QTimeEdit *t) const
{
    // Joins date and time as "yyyy-MM-dd HH:mm:ss", the format the constructor parses the shift
    // start from.
    return d->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + t->time().toString(QStringLiteral("HH:mm:ss"));
}

void TF_Posxs_Hb::btnJbtjClick()
{
    // Totals cover this cashier between the two bounds as they stand on screen, so editing the
    // start or end and pressing 重新统计 recounts.
    const pos::ShiftTotals t = pos::shiftTotals(adminName, bound(tsdate, tstime), bound(tedate, tetime));
    const std::pair<QLabel *, double> figs[] = {
        {lczk, t.card},     {lxj, t.cash},       {lyhk, t.bank},       {ldjq, t.voucher},     {lwx, t.wechat},
        {lzfb, t.alipay},   {lxsje, t.sales},    {lmlje, t.writeOff},  {lzlje, t.change},     {lthje, t.returns},
        {lrkje, t.cashIn},  {lckje, t.cashOut},  {lxj2, t.topCash},    {lyhk2, t.topBank},    {lwx2, t.topWechat},
        {lzfb2, t.topAlipay}, {lxsje2, t.topUps}, {lzlje2, t.topChange}, {lyjje, t.due}};
    // Each label gets its figure through the same rounding the printed receipt uses.
    for (const auto &f : figs) f.first->setText(figure(f.second));
    // The handed amount starts equal to the amount due and is selected, so typing replaces it
    // outright.
    tsjje->setText(figure(t.due));
    tsjje->setFocus();
    tsjje->selectAll();
}

void TF_Posxs_Hb::btnOKClick()
{
    if (!Msg::yesNo(QStringLiteral("您确认要换班吗？"))) return;
    pos::Handover h;
    h.begin = bound(tsdate, tstime);
    h.end = bound(tedate, tetime);
    // The operator is the name FormActivate put in the label, the logged-in cashier.
    h.op = aname->text();
    // Text that does not parse is stored as 0 handed.
    h.handed = strToFloatDef(tsjje->text().trimmed(), 0);
    h.note = tnote->text();
    m_saved = pos::saveHandover(h);
    // The receipt is the row just written, whatever another till wrote meanwhile.
    if (chkPrint->isChecked()) prinJbxp(m_saved);
    accept();
}

void TF_Posxs_Hb::prinJbxp(qint64 id)
{
    // The print settings row supplies the template key (pp_kd); without a row an empty key is
    // passed.
    const ResultSet pp = openSelect(QStringLiteral("select pp_bzxx,pp_kd from jxc_posprint limit 1"));
    const ResultSet r = openSelect(QStringLiteral("select * from jxc_poshb where id=?"), {id});
    // An id with no row prints nothing and shows nothing.
    if (r.isEmpty()) return;
    try {
        Report rep;
        rep.load(pos::handoverTemplate(pp.isEmpty() ? QString() : pp.text(0, "pp_kd")));
        // Template variable names paired with the handover row's columns.
        const char *const vars[][2] = {
            {"aname", "a_name"},     {"czk", "jb_czkje"},  {"xj", "jb_xjje"},     {"yhk", "jb_yhkje"},  {"djq", "jb_djqje"},
            {"wx", "jb_wxje"},       {"zfb", "jb_zfbje"},  {"thje", "jb_thje"},   {"rkje", "jb_rkje"},  {"ckje", "jb_ckje"},
            {"xsje", "jb_xsje"},     {"mlje", "jb_mlje"},  {"zlje", "jb_zlje"},   {"xj2", "jb_xjje2"},  {"yhk2", "jb_yhkje2"},
            {"wx2", "jb_wxje2"},     {"zfb2", "jb_zfbje2"}, {"zlje2", "jb_zlje2"}, {"xsje2", "jb_xfje"}, {"yjje", "jb_yjje"},
            {"sjje", "jb_sjje"},     {"stime", "jb_begintime"}, {"etime", "jb_endtime"}, {"note", "jb_note"}};
        for (const auto &v : vars) {
            const QString col = QLatin1String(v[1]);
            QString value = r.text(0, col);
            // Amount columns are reformatted through figure; the operator name, the two times and
            // the note go in as stored text.
            if (col != QLatin1String("a_name") && col.startsWith(QLatin1String("jb_")) && !col.endsWith(QLatin1String("time")) &&
                col != QLatin1String("jb_note"))
                value = figure(r.num(0, col));
            rep.setVariable(QLatin1String(v[0]), value);
        }
        setCompanyVars(rep);
        // With pp_bzxx true the receipt opens in a preview on this dialog; otherwise, or without a
        // settings row, it goes straight to the printer.
        if (!pp.isEmpty() && isTrue(pp.text(0, "pp_bzxx"))) rep.preview(this);
        else rep.print(1);
    } catch (const ReportError &e) {
        Msg::info(e.message());
    }
}

void TF_Posxs_Hb::btnSearch1Click()
{
    // The all-operators entry becomes an empty name; the dates are whole days in yyyy-MM-dd.
    const QString name = comAdmin->currentText() == kAll ? QString() : comAdmin->currentText();
    const pos::Query q = pos::handovers(tdate1->date().toString(QStringLiteral("yyyy-MM-dd")),
                                        tdate2->date().toString(QStringLiteral("yyyy-MM-dd")), name);
    Q_Jbgl.open(q.sql, q.params);
}

void TF_Posxs_Hb::btn_ChaKanClick()
{
    // Without a current row there is nothing to show.
    if (Q_Jbgl.recNo() < 0) return;
    // Viewing a past handover reprints or previews its receipt the same way as at handover.
    prinJbxp(Q_Jbgl.text(QStringLiteral("id")).toLongLong());
}

void TF_Posxs_Hb::btn_ExportClick()
{
    // An empty grid is not exported.
    if (cxGrid->rowCount() == 0) return;
    exportGridAs(cxGrid, true);
}
