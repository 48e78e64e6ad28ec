/*
 * Manages members in a four-tab window: the member list with its actions, members' POS bills,
 * top-ups and upcoming birthdays. Each grid is bound to a named dataset from dmSet, and the search
 * methods reopen those datasets with parameterized SQL built from the page's filters. FormActivate
 * resets dates, filters and layouts with m_activating set, so the tab-change handler runs no
 * searches meanwhile, then lists members. Member actions take the selected key from currentSn,
 * open a modal dialog, then reload or refresh the list and reselect the same hy_sn.
 */
#include "members/tf_hygl.h"
#include "books/card_numbers.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "members/member_prints.h"
#include "members/member_records.h"
#include "members/number_edits.h"
#include "ui/widget_kit.h"
#include "members/tf_hygl_add.h"
#include "members/tf_dhzp.h"
#include "members/tf_hygl_gjcx.h"
#include "members/tf_hygl_import.h"
#include "members/tf_hygl_hk.h"
#include "members/tf_hygl_je.h"
#include "members/tf_hygl_jf.h"
#include "members/tf_hygl_mobile.h"
#include "members/tf_hygl_modi.h"
#include "members/tf_hygl_pwd.h"
#include "members/tf_hygl_zz.h"
#include "members/tf_hygl_zz2.h"
#include "members/tf_hyxf_pl.h"
#include "members/tf_hyksz.h"
#include "members/tf_hyxf.h"
#include "printing/report_template.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/date_ranges.h"
#include "ui/form_registry.h"
#include "ui/grid_layouts.h"
#include "ui/keyed_combo.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Global form pointer, starting null.
TF_Hygl *F_Hygl = nullptr;

using members::dayText;

namespace {
// The grids below are bound to these named datasets, and the search methods reopen them with new
// SQL.
Dataset &qHyxx() { return dmSet(QStringLiteral("Q_Hyxx")); }
Dataset &qHyxs() { return dmSet(QStringLiteral("Q_Hyxs")); }
Dataset &qHyxf() { return dmSet(QStringLiteral("Q_Hyxf")); }
Dataset &qHysr() { return dmSet(QStringLiteral("Q_Hysr")); }

// Builds a SQL like pattern: abc becomes %abc%, and an empty text gives %%, which matches every
// non-null value.
QString like(const QString &s) { return QLatin1Char('%') + s + QLatin1Char('%'); }

// Marks the named columns as summed amounts in a two-decimal format and skips names with no
// column; formatJeColumns later finds exactly these columns by their Sum footer.
void jeColumns(DataGrid *g, std::initializer_list<const char *> fields)
{
    for (const char *f : fields) {
        GridColumn *c = g->column(QLatin1String(f));
        if (!c) continue;
        c->footer = GridColumn::Summary::Sum;
        c->displayFormat = QStringLiteral("0.00");
        c->footerFormat = QStringLiteral("0.00");
    }
}

// The amount columns and their footers in the amount format of the login state.
void formatJeColumns(DataGrid *g)
{
    NumberFormat je, foot;
    setJeColumnFormat(je);
    setJeFooterFormat(foot);
    // Columns are walked by position and looked up by field; only those with a Sum footer get the
    // login-state amount formats, and columnsChanged runs once after all of them.
    for (int i = 0; i < g->columnCount(); ++i) {
        GridColumn *c = g->column(g->columnAt(i).field);
        if (!c || c->footer != GridColumn::Summary::Sum) continue;
        applyColumnFormat(*c, je);
        applyFooterFormat(*c, foot);
    }
    g->columnsChanged();
}
} // namespace

TF_Hygl::TF_Hygl(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Hygl"));
    setWindowTitle(QStringLiteral("会员管理"));
    resize(1100, 620);
    auto *lay = new QVBoxLayout(this);
    cxTab = new QTabWidget(this);
    cxTab->setObjectName(QStringLiteral("cxTab"));
    lay->addWidget(cxTab);

    // ---------------------------------------------------------------- page one: members
    auto *p1 = new QWidget(cxTab);
    p1->setObjectName(QStringLiteral("cxTab1"));
    auto *l1 = new QVBoxLayout(p1);
    auto *bar = new QHBoxLayout;
    auto button = [this, bar](QPushButton *&b, const char *name, const QString &text) { b = addButton(this, bar, name, text); };
    button(btn_Add, "btn_Add", QStringLiteral("增加会员"));
    button(btn_Modi, "btn_Modi", QStringLiteral("修改会员"));
    button(btn_Dele, "btn_Dele", QStringLiteral("删除会员"));
    button(btn_Cz, "btn_Cz", QStringLiteral("储值续费"));
    button(btn_Hysz, "btn_Hysz", QStringLiteral("会员设置"));
    button(btn_Gjcx, "btn_Gjcx", QStringLiteral("高级查询"));
    button(btn_In, "btn_In", QStringLiteral("导入会员"));
    button(btn_Out, "btn_Out", QStringLiteral("导出会员"));
    button(btnDhzp, "btnDhzp", QStringLiteral("兑换赠品"));
    button(btnSms, "btnSms", QStringLiteral("发送短信"));
    button(btn_Prin, "btn_Prin", QStringLiteral("打印"));
    button(btn_Exit, "btn_Exit", QStringLiteral("退出"));
    bar->addStretch();
    l1->addLayout(bar);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("会员卡号/姓名/简码/电话："), p1));
    tkey = new QLineEdit(p1);
    tkey->setObjectName(QStringLiteral("tkey"));
    dropTypedChars(tkey);
    filters->addWidget(tkey, 1);
    filters->addWidget(new QLabel(QStringLiteral("会员等级："), p1));
    comJb = new KeyedCombo(p1);
    comJb->setObjectName(QStringLiteral("comJb"));
    filters->addWidget(comJb);
    filters->addWidget(new QLabel(QStringLiteral("会员状态："), p1));
    comStatus = new QComboBox(p1);
    comStatus->setObjectName(QStringLiteral("comStatus"));
    comStatus->addItems({QStringLiteral("所有状态"), QStringLiteral("可用状态"), QStringLiteral("不可用状态")});
    filters->addWidget(comStatus);
    QPushButton *btnSearch = addButton(this, filters, "btnSearch", QStringLiteral("查询(F2)"));
    l1->addLayout(filters);
    grid = new DataGrid(p1);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qHyxx());
    const std::pair<const char *, const char *> cols1[] = {
        {"hy_bh", "会员编号"},   {"hy_name", "会员姓名"},  {"status", "会员状态"},   {"hl_zk", "会员折扣"},
        {"hy_sex", "性别"},      {"hy_jrrq", "加入日期"},  {"hh_name", "优惠方式"},  {"hl_name", "会员级别"},
        {"hy_jf", "会员积分"},   {"hy_zje", "累计消费"},   {"hy_zhje", "卡内金额"},  {"jfsj", "按积分升级"},
        {"hy_zjf", "累计积分"},  {"qx", "使用期限"},       {"hy_dqrq", "失效日期"},  {"hy_sr", "会员生日"},
        {"hy_mobile", "手机"},   {"hy_tele", "电话"},      {"hy_email", "电子邮件"}, {"hy_address", "地址"},
    };
    for (const auto &c : cols1) grid->addColumn(QLatin1String(c.first), QString::fromUtf8(c.second), 80);
    // The first column's footer counts rows behind a 记录数 prefix; every tab repeats this.
    grid->column(QStringLiteral("hy_bh"))->footer = GridColumn::Summary::Count;
    grid->column(QStringLiteral("hy_bh"))->footerPrefix = QStringLiteral("记录数：");
    jeColumns(grid, {"hy_zje", "hy_zhje"});
    // The hidden hy_sn column keeps the member key in the grid; currentSn reads it from the
    // dataset's current row.
    grid->addColumn(QStringLiteral("hy_sn"), QStringLiteral("hy_sn")).visible = false;
    grid->columnsChanged();
    l1->addWidget(grid, 1);
    cxTab->addTab(p1, QStringLiteral("会员基本信息"));

    QMenu *menu = grid->popupMenu();
    actStatus = menu->addAction(QStringLiteral("设置会员状态为“不可用”(&U)"));
    actStatus->setObjectName(QStringLiteral("actStatus"));
    auto menuItem = [menu](const char *name, const QString &text) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    connect(menuItem("actPwd", QStringLiteral("修改会员密码(&V)")), &QAction::triggered, this, [this] { cardDialogClick<TF_Hygl_Pwd>(); });
    connect(menuItem("actJf", QStringLiteral("调整当前会员积分(&Y)")), &QAction::triggered, this, [this] { cardDialogClick<TF_Hygl_Jf>(); });
    QAction *actClearJf = menu->addAction(QStringLiteral("清除所有会员积分(&Z)"));
    actClearJf->setObjectName(QStringLiteral("actClearJf"));
    QAction *actClearJe = menu->addAction(QStringLiteral("清除所有会员消费金额(&Z)"));
    actClearJe->setObjectName(QStringLiteral("actClearJe"));
    connect(menuItem("actPlxf", QStringLiteral("批量续费(&Z)")), &QAction::triggered, this, &TF_Hygl::batchTopUpClick);
    connect(menuItem("actHk", QStringLiteral("会员换卡(&S)")), &QAction::triggered, this, [this] { cardDialogClick<TF_Hygl_Hk>(); });
    connect(menuItem("actZz", QStringLiteral("会员转账(&T)")), &QAction::triggered, this, &TF_Hygl::transferClick);
    connect(menuItem("actMobile", QStringLiteral("导出会员手机号(&E)")), &QAction::triggered, this, &TF_Hygl::mobileClick);
    QAction *actPhoto = menu->addAction(QStringLiteral("查看照片(&D)"));
    actPhoto->setObjectName(QStringLiteral("actPhoto"));
    connect(menuItem("actJe", QStringLiteral("调整当前会员消费金额(&Y)")), &QAction::triggered, this, [this] { cardDialogClick<TF_Hygl_Je>(); });
    QAction *actModi = menu->addAction(QStringLiteral("修改会员信息(&Y)"));
    actModi->setObjectName(QStringLiteral("actModi"));
    QAction *actDele = menu->addAction(QStringLiteral("删除会员信息(&Z)"));
    actDele->setObjectName(QStringLiteral("actDele"));
    QAction *actCz = menu->addAction(QStringLiteral("储值续费(&Y)"));
    actCz->setObjectName(QStringLiteral("actCz"));
    addGridLayoutCommand(grid, QStringLiteral("hygl"));
    // The status item's text is chosen just before the menu shows: an hy_status text of False
    // offers to make the member usable, while any other value, or no current row, offers the
    // disabling text.
    connect(grid, &DataGrid::popupAboutToShow, this, [this] {
        const bool disabled = qHyxx().currentRow() >= 0 && qHyxx().text(QStringLiteral("hy_status")) == QLatin1String("False");
        actStatus->setText(disabled ? QStringLiteral("设置会员状态为“可用”(&U)") : QStringLiteral("设置会员状态为“不可用”(&U)"));
    });
    connect(actStatus, &QAction::triggered, this, &TF_Hygl::toggleStatusClick);
    connect(actClearJf, &QAction::triggered, this, &TF_Hygl::clearPointsClick);
    connect(actClearJe, &QAction::triggered, this, &TF_Hygl::clearSpendClick);
    connect(actPhoto, &QAction::triggered, this, &TF_Hygl::viewPhotoClick);
    connect(actModi, &QAction::triggered, this, &TF_Hygl::btnModiClick);
    connect(actDele, &QAction::triggered, this, &TF_Hygl::btnDeleClick);
    connect(actCz, &QAction::triggered, this, &TF_Hygl::btnCzClick);
    connect(btn_In, &QPushButton::clicked, this, &TF_Hygl::btnInClick);
    connect(btnDhzp, &QPushButton::clicked, this, &TF_Hygl::btnDhzpClick);
    connect(btn_Gjcx, &QPushButton::clicked, this, &TF_Hygl::btnGjcxClick);
    connect(btn_Hysz, &QPushButton::clicked, this, &TF_Hygl::btnHyszClick);
    connect(btn_Add, &QPushButton::clicked, this, &TF_Hygl::btnAddClick);
    connect(btn_Modi, &QPushButton::clicked, this, &TF_Hygl::btnModiClick);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Hygl::btnDeleClick);
    connect(btn_Cz, &QPushButton::clicked, this, &TF_Hygl::btnCzClick);
    connect(btn_Out, &QPushButton::clicked, this, [this] { exportGrid(grid); });
    connect(btnSms, &QPushButton::clicked, this, &TF_Hygl::btnSmsClick);
    connect(btn_Prin, &QPushButton::clicked, this, [this] { printPage(0); });
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    // Called without criteria, so the advanced-search condition is dropped.
    connect(btnSearch, &QPushButton::clicked, this, [this] { searchMembers(); });
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });

    // ---------------------------------------------------------------- pages two and three: bills, top-ups
    auto presetButton = [this](QWidget *page, QHBoxLayout *row, QDateEdit *from, QDateEdit *to,
                               void (TF_Hygl::*search)()) {
        auto *b = new QToolButton(page);
        b->setText(QStringLiteral("..."));
        b->setPopupMode(QToolButton::InstantPopup);
        attachDateMenu(b, from, to, [this, search] { (this->*search)(); });
        row->addWidget(b);
    };
    // Builds the bills tab (page 1) or the top-ups tab (page 2): dates, key, grid, then print,
    // export and exit buttons. The page number picks the object names, and only page 2 gets the
    // receipt button. from, to, key and g are member pointers passed by reference and set here, so
    // their columns can be added after the call.
    auto listPage = [&](const char *name, const QString &title, QDateEdit *&from, QDateEdit *&to, QLineEdit *&key,
                        const char *keyName, DataGrid *&g, Dataset &ds, const char *searchName,
                        const QString &searchCaption, void (TF_Hygl::*search)(), int page) {
        auto *p = new QWidget(cxTab);
        p->setObjectName(QLatin1String(name));
        auto *l = new QVBoxLayout(p);
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("查询日期："), p));
        from = dateEdit(p, page == 1 ? "d21" : "d31");
        to = dateEdit(p, page == 1 ? "d22" : "d32");
        row->addWidget(from);
        row->addWidget(new QLabel(QStringLiteral("至"), p));
        row->addWidget(to);
        presetButton(p, row, from, to, search);
        row->addWidget(new QLabel(QStringLiteral("会员卡号/姓名/简码："), p));
        key = new QLineEdit(p);
        key->setObjectName(QLatin1String(keyName));
        dropTypedChars(key);
        row->addWidget(key, 1);
        QPushButton *s = addButton(this, row, searchName, searchCaption);
        connect(s, &QPushButton::clicked, this, search);
        l->addLayout(row);
        g = new DataGrid(p);
        g->setObjectName(page == 1 ? QStringLiteral("grid2") : QStringLiteral("grid3"));
        g->setDataset(&ds);
        l->addWidget(g, 1);
        auto *bar2 = new QHBoxLayout;
        bar2->addStretch();
        QPushButton *pr = addButton(this, bar2, page == 1 ? "btnPrin2" : "btnPrin3", QStringLiteral("打印"));
        QPushButton *ex = addButton(this, bar2, page == 1 ? "btnOut2" : "btnOut3", QStringLiteral("导出"));
        if (page == 2) {
            QPushButton *v = addButton(this, bar2, "btnView", QStringLiteral("查看单据"));
            connect(v, &QPushButton::clicked, this, &TF_Hygl::viewReceiptClick);
        }
        QPushButton *quit = addButton(this, bar2, page == 1 ? "btnExit2" : "btnExit3", QStringLiteral("退出"));
        connect(pr, &QPushButton::clicked, this, [this, page] { printPage(page); });
        // The grid pointer is copied into the export lambda by value, so the lambda keeps the grid
        // itself rather than the reference parameter.
        DataGrid *gg = g;
        connect(ex, &QPushButton::clicked, this, [this, gg] { exportGrid(gg); });
        connect(quit, &QPushButton::clicked, this, &QDialog::reject);
        l->addLayout(bar2);
        cxTab->addTab(p, title);
    };
    listPage("cxTab2", QStringLiteral("会员消费情况"), d21, d22, tkey2, "tkey2", grid2, qHyxs(), "btnSearch3",
             QStringLiteral("查询(F3)"), &TF_Hygl::searchBills, 1);
    const std::pair<const char *, const char *> cols2[] = {
        {"pos_xsrq", "消费日期"}, {"hy_bh", "会员卡号"}, {"hy_name", "会员姓名"}, {"gl_djh", "单据号"},
        {"pos_yfje", "应付金额"}, {"pos_sfje", "实付金额"}, {"pos_xj", "现金"}, {"pos_czk", "储值卡"},
        {"pos_yhk", "信用卡"}, {"pos_djq", "银行卡"}, {"pos_wxje", "微信金额"}, {"pos_zfbje", "支付宝"},
        {"pos_zlje", "找零金额"}, {"pos_mlje", "抹零金额"}, {"a_name", "操作员"},
    };
    for (const auto &c : cols2) grid2->addColumn(QLatin1String(c.first), QString::fromUtf8(c.second), 80);
    grid2->column(QStringLiteral("pos_xsrq"))->footer = GridColumn::Summary::Count;
    grid2->column(QStringLiteral("pos_xsrq"))->footerPrefix = QStringLiteral("记录数：");
    jeColumns(grid2, {"pos_yfje", "pos_sfje", "pos_xj", "pos_czk", "pos_yhk", "pos_djq", "pos_wxje", "pos_zfbje",
                      "pos_zlje", "pos_mlje"});
    grid2->columnsChanged();
    addGridLayoutCommand(grid2, QStringLiteral("hyglxs"));

    listPage("cxTab3", QStringLiteral("会员续费情况"), d31, d32, tkey3, "tkey3", grid3, qHyxf(), "btnSearch4",
             QStringLiteral("查询"), &TF_Hygl::searchTopUps, 2);
    const std::pair<const char *, const char *> cols3[] = {
        {"xf_rq", "交费日期"}, {"hy_bh", "会员卡号"}, {"hy_name", "会员姓名"}, {"xf_je", "续费金额"},
        {"sjcr", "实际存入"}, {"xf_xj", "现金"}, {"xf_xyk", "信用卡"}, {"xf_wxje", "微信"}, {"xf_zfbje", "支付宝"},
        {"xf_zlje", "找零金额"}, {"xf_zt", "续费类别"}, {"gl_djh", "续费单号"}, {"xf_note", "备注"},
    };
    for (const auto &c : cols3) grid3->addColumn(QLatin1String(c.first), QString::fromUtf8(c.second), 80);
    grid3->column(QStringLiteral("xf_rq"))->footer = GridColumn::Summary::Count;
    grid3->column(QStringLiteral("xf_rq"))->footerPrefix = QStringLiteral("记录数：");
    jeColumns(grid3, {"xf_je", "sjcr", "xf_xj", "xf_xyk", "xf_wxje", "xf_zfbje", "xf_zlje"});
    grid3->columnsChanged();
    addGridLayoutCommand(grid3, QStringLiteral("hyglxf"));

    // ---------------------------------------------------------------- page four: birthdays
    auto *p4 = new QWidget(cxTab);
    p4->setObjectName(QStringLiteral("cxTab4"));
    auto *l4 = new QVBoxLayout(p4);
    auto *row4 = new QHBoxLayout;
    row4->addWidget(new QLabel(QStringLiteral("还有"), p4));
    tdays = new QSpinBox(p4);
    tdays->setObjectName(QStringLiteral("tdays"));
    // searchBirthdays reads 0 or less as 10 days and 365 or more as the whole year.
    tdays->setRange(-999, 366);
    tdays->setValue(10);
    row4->addWidget(tdays);
    row4->addWidget(new QLabel(QStringLiteral("天要过生日的会员"), p4));
    QPushButton *s4 = addButton(this, row4, "btnSearch5", QStringLiteral("查询"));
    row4->addStretch();
    l4->addLayout(row4);
    grid4 = new DataGrid(p4);
    grid4->setObjectName(QStringLiteral("grid4"));
    grid4->setDataset(&qHysr());
    const std::pair<const char *, const char *> cols4[] = {{"hy_bh", "会员卡号"}, {"hy_name", "会员姓名"},
                                                           {"hy_sr", "会员生日"}, {"hy_mobile", "手机"},
                                                           {"hy_tele", "电话"},   {"hy_address", "地址"}};
    for (const auto &c : cols4) grid4->addColumn(QLatin1String(c.first), QString::fromUtf8(c.second), 90);
    grid4->column(QStringLiteral("hy_bh"))->footer = GridColumn::Summary::Count;
    grid4->column(QStringLiteral("hy_bh"))->footerPrefix = QStringLiteral("记录数：");
    grid4->columnsChanged();
    l4->addWidget(grid4, 1);
    auto *bar4 = new QHBoxLayout;
    bar4->addStretch();
    QPushButton *pr4 = addButton(this, bar4, "btnPrin4", QStringLiteral("打印"));
    QPushButton *ex4 = addButton(this, bar4, "btnOut4", QStringLiteral("导出"));
    QPushButton *q4 = addButton(this, bar4, "btnExit4", QStringLiteral("退出"));
    l4->addLayout(bar4);
    cxTab->addTab(p4, QStringLiteral("会员生日提醒"));
    connect(s4, &QPushButton::clicked, this, &TF_Hygl::searchBirthdays);
    connect(pr4, &QPushButton::clicked, this, [this] { printPage(3); });
    connect(ex4, &QPushButton::clicked, this, [this] { exportGrid(grid4); });
    connect(q4, &QPushButton::clicked, this, &QDialog::reject);

    // Switching tabs reruns that tab's search, and the birthday tab also resets its count to 10.
    // m_activating stops all of this while FormActivate moves back to the first tab.
    connect(cxTab, &QTabWidget::currentChanged, this, [this](int i) {
        if (m_activating) return;
        if (i == 1) searchBills();
        if (i == 2) searchTopUps();
        if (i == 3) {
            tdays->setValue(10);
            searchBirthdays();
        }
    });
}

void TF_Hygl::FormActivate()
{
    // Set before setCurrentIndex so the tab handler does nothing, and cleared before searchMembers
    // runs.
    m_activating = true;
    cxTab->setCurrentIndex(0);
    const QDate today = sysToday();
    d21->setDate(today);
    d22->setDate(today);
    // Top-ups default to the month so far, bills to today only.
    d31->setDate(QDate(today.year(), today.month(), 1));
    d32->setDate(today);
    btnSms->setEnabled(isTrue(csSms));
    tkey->clear();
    tkey2->clear();
    tkey3->clear();
    // Stored column layouts load before the level combo is refilled and the filters reset.
    loadGridLayout(QStringLiteral("hygl"), grid);
    loadGridLayout(QStringLiteral("hyglxs"), grid2);
    loadGridLayout(QStringLiteral("hyglxf"), grid3);
    fillCombo(*comJb, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"), QStringLiteral("hl_sn"), QStringLiteral("id"),
              QStringLiteral("所有等级"));
    comJb->setCurrentIndex(0);
    comStatus->setCurrentIndex(0);
    m_activating = false;
    searchMembers();
    // Amount formats are applied after the stored layouts load, so they are the last formats set
    // on the summed columns.
    for (DataGrid *g : {grid, grid2, grid3}) formatJeColumns(g);
}

void TF_Hygl::FormClose()
{
    // Closes all four datasets the tabs use.
    for (Dataset *d : {&qHyxx(), &qHyxs(), &qHyxf(), &qHysr()}) d->close();
}

void TF_Hygl::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_F2) {
        searchMembers();
        // Setting key to 0 marks it handled: F2 searches members and F3 searches bills, whatever
        // tab is showing.
        key = 0;
    } else if (key == Qt::Key_F3) {
        searchBills();
        key = 0;
    }
}

QString TF_Hygl::currentSn() const
{
    // Empty when the list has no rows or no current row; every caller treats empty as nothing to
    // act on.
    if (grid->rowCount() == 0 || qHyxx().currentRow() < 0) return {};
    return qHyxx().text(QStringLiteral("hy_sn"));
}

void TF_Hygl::searchMembers(const members::AdvancedCriteria *criteria)
{
    // Names, card numbers and telephone numbers are stored in the card
    // number's form (which keeps - ( ) + /): the key is looked up in that form.
    const QString key = members::cardKey(tkey->text());
    QString level = comJb->currentKey();
    // A level key of -1 is cleared, so like() gives %% and every level matches.
    if (level == QLatin1String("-1")) level.clear();
    QString status;
    // Index 1 keeps members whose hy_status is set and nonzero; index 2 keeps zero or null; index
    // 0 adds no condition.
    if (comStatus->currentIndex() == 1) status = QStringLiteral(" and coalesce(a.hy_status,0)<>0");
    if (comStatus->currentIndex() == 2) status = QStringLiteral(" and coalesce(a.hy_status,0)=0");
    // The row with hy_sn 100001 is never listed; levels and schemes are inner joins, so a member
    // without matching jxc_hyfl and jxc_hyyh rows is not listed either.
    const QString sql = QStringLiteral(
        "select a.*,case when coalesce(a.hy_status,0)=0 then '不可用' else '可用' end as status,"
        "case when coalesce(a.hy_qx,0)=0 then '无期限' else '有期限' end as qx,"
        "case when coalesce(a.hy_sj,0)=0 then '否' else '是' end as jfsj,b.hl_zk,b.hl_name,c.hh_name "
        "from jxc_hyxx a join jxc_hyfl b on a.hl_sn=b.hl_sn join jxc_hyyh c on a.hh_sn=c.hh_sn "
        "where a.hy_sn<>'100001' and a.hl_sn like ? and (a.hy_bh like ? or a.hy_jm like ? or a.hy_name like ? or "
        "a.hy_tele like ? or a.hy_mobile like ?)%1%2 order by a.id desc");
    const QString k = like(key);
    // Order follows the placeholders: the level first, then the same key for card number, short
    // code, name, telephone and mobile. The status and criteria fragments go in at %1%2 after all
    // of these.
    Params params{like(level), k, k, k, k, k};
    const QString more = criteria ? members::criteriaCondition(*criteria, params) : QString();
    qHyxx().setTable(QStringLiteral("jxc_hyxx"));
    qHyxx().open(sql.arg(status, more), params);
}

void TF_Hygl::searchBills()
{
    // The key goes through cardKey as on the members tab; the end bound is the day after d22 with
    // a strict less-than, so rows from any time on the last day count.
    const QString k = like(members::cardKey(tkey2->text()));
    // Held bills are not consumption.
    qHyxs().open(QStringLiteral("select a.*,b.hy_bh,b.hy_name from jxc_posxsd a join jxc_hyxx b on a.hy_sn=b.hy_sn "
                                "where a.pos_xsrq>=? and a.pos_xsrq<? and coalesce(a.pos_note,'')<>'gd' and "
                                "(b.hy_bh like ? or b.hy_name like ? or b.hy_jm like ?) order by a.gl_djh desc"),
                 {dayText(d21), DateRange::dayAfter(dayText(d22)), k, k, k});
}

void TF_Hygl::searchTopUps()
{
    const QString k = like(members::cardKey(tkey3->text()));
    // sjcr is xf_je plus xf_yhje, with nulls as 0, except for rows whose xf_zt is 计次卡续费, which
    // count 0; the dates are bounded as on the bills tab.
    qHyxf().open(QStringLiteral("select a.*,case when a.xf_zt='计次卡续费' then 0 else coalesce(a.xf_je,0)+"
                                "coalesce(a.xf_yhje,0) end as sjcr,b.hy_bh,b.hy_name from jxc_hyxf a join jxc_hyxx b on "
                                "a.hy_sn=b.hy_sn where a.xf_rq>=? and a.xf_rq<? and (b.hy_bh like ? or b.hy_jm like ? "
                                "or b.hy_name like ?) order by a.id desc"),
                 {dayText(d31), DateRange::dayAfter(dayText(d32)), k, k, k});
}

void TF_Hygl::searchBirthdays()
{
    int days = tdays->value();
    // A count of 0 or less, which the spin box allows, falls back to 10.
    if (days <= 0) days = 10;
    const QDate today = sysToday();
    // Birthdays are compared as MM-dd text: substr(hy_sr,6,5) takes characters 6 to 10 of a
    // yyyy-MM-dd value, and the length>=10 test drops shorter entries.
    const QString from = today.toString(QStringLiteral("MM-dd"));
    // With 10 days and today in late December, to lands in early January and sorts below from as
    // text, so the OR form keeps the rest of December and the start of January. From 365 days on,
    // the condition only tests that the two bound texts are non-empty, which they are here.
    const QString to = today.addDays(days).toString(QStringLiteral("MM-dd"));
    // A window past 31 December goes on into January; a window of a year or
    // more holds every birthday (its end may come before its start again).
    const QString cond = days >= 365  ? QStringLiteral("(?<>'' or ?<>'')")
                         : from <= to ? QStringLiteral("(substr(hy_sr,6,5)>=? and substr(hy_sr,6,5)<=?)")
                                      : QStringLiteral("(substr(hy_sr,6,5)>=? or substr(hy_sr,6,5)<=?)");
    // The two placeholders in cond are bound to from and to, in that order.
    qHysr().open(QStringLiteral("select * from jxc_hyxx where hy_sn<>'100001' and length(hy_sr)>=10 and ") + cond +
                     QStringLiteral(" order by id"),
                 {from, to});
}


void TF_Hygl::btnAddClick()
{
    TF_Hygl_Add dlg(this);
    dlg.showModal();
    // The list is reloaded only when enrolled() returns a non-empty value.
    if (!dlg.enrolled().isEmpty()) searchMembers();
}

void TF_Hygl::btnModiClick()
{
    const QString sn = currentSn();
    if (sn.isEmpty()) return;
    // The walk-in member key is refused before the dialog opens.
    if (sn == members::kWalkIn) {
        Msg::info(QStringLiteral("该会员为系统默认会员，不能修改！"));
        return;
    }
    TF_Hygl_Modi dlg(sn, this);
    dlg.showModal();
    // Also after a refusal: the member may have gone at another workstation.
    qHyxx().refresh();
    qHyxx().locate(QStringLiteral("hy_sn"), sn);
}

void TF_Hygl::btnDeleClick()
{
    const QString sn = currentSn();
    if (sn.isEmpty()) return;
    // Refused before the question; asked again under the write lock on deleting.
    if (const QString refusal = members::deletionRefusal(sn); !refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (!Msg::yesNo(QStringLiteral("您确定要删除该会员信息吗！"))) return;
    // deleteMember's refusal text is shown, and the list reloads either way.
    const QString refusal = members::deleteMember(sn);
    if (!refusal.isEmpty()) Msg::info(refusal);
    searchMembers();
}

void TF_Hygl::btnCzClick()
{
    const QString sn = currentSn();
    if (sn.isEmpty()) return;
    if (sn == members::kWalkIn) {
        Msg::info(QStringLiteral("默认会员不能续费！"));
        return;
    }
    TF_Hyxf dlg(sn, this);
    dlg.showModal();
    // The list is reloaded and the member reselected only when the top-up dialog reports booked().
    if (dlg.booked()) {
        searchMembers();
        qHyxx().locate(QStringLiteral("hy_sn"), sn);
    }
}

void TF_Hygl::btnHyszClick()
{
    TF_Hyksz dlg(this);
    dlg.showModal();
    // Levels and schemes may have changed.
    fillCombo(*comJb, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"), QStringLiteral("hl_sn"), QStringLiteral("id"),
              QStringLiteral("所有等级"));
    // After the combo is refilled the level filter goes back to its first entry, and the list is
    // searched again.
    comJb->setCurrentIndex(0);
    searchMembers();
}

void TF_Hygl::btnInClick()
{
    TF_Hygl_Import dlg(this);
    dlg.showModal();
    // An importedCount of 0 or more reloads the list; a negative count does not.
    if (dlg.importedCount() >= 0) searchMembers();
}

void TF_Hygl::btnDhzpClick()
{
    const QString sn = currentSn();
    // The dialog gets the selected row's card number hy_bh, or an empty one when nothing is
    // selected. The list is reloaded after every close, because a redemption changes points the
    // list shows.
    TF_Dhzp dlg(sn.isEmpty() ? QString() : qHyxx().text(QStringLiteral("hy_bh")), this);
    dlg.showModal();
    searchMembers();
    if (!sn.isEmpty()) qHyxx().locate(QStringLiteral("hy_sn"), sn);
}

void TF_Hygl::btnGjcxClick()
{
    TF_Hygl_Gjcx dlg(this);
    dlg.showModal();
    // criteria() is tested before use, and &*c passes a pointer to the held value, which stays
    // alive through the call because c is a local.
    if (const auto c = dlg.criteria()) searchMembers(&*c);
}

void TF_Hygl::batchTopUpClick()
{
    // Needs at least one listed member; the batch dialog itself gets no member key.
    if (grid->rowCount() == 0) return;
    TF_Hyxf_pl dlg(this);
    dlg.showModal();
    searchMembers();
}

void TF_Hygl::transferClick()
{
    const QString sn = currentSn();
    if (sn.isEmpty()) return;
    // The balance is read from the database rather than the grid, and a value that does not
    // convert counts as 0, so it refuses the transfer.
    if (strToFloatDef(db().scalar(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn=?"), {sn}), 0) <= 0) {
        Msg::info(QStringLiteral("卡内金额为0不能转账！"));
        return;
    }
    TF_Hygl_Zz pwd(sn, this);
    pwd.showModal();
    // The transfer dialog opens only when the first dialog reports passed().
    if (!pwd.passed()) return;
    TF_Hygl_Zz2 dlg(sn, this);
    dlg.showModal();
    searchMembers();
    qHyxx().locate(QStringLiteral("hy_sn"), sn);
}

template <class Dialog> void TF_Hygl::cardDialogClick()
{
    const QString sn = currentSn();
    if (sn.isEmpty()) return;
    Dialog dlg(sn, this);
    // Handles any dialog built from a member key: only an Accepted close refreshes the list and
    // reselects the member.
    if (dlg.showModal() != QDialog::Accepted) return;
    qHyxx().refresh();
    qHyxx().locate(QStringLiteral("hy_sn"), sn);
}

void TF_Hygl::mobileClick()
{
    TF_Hygl_Mobile dlg(this);
    dlg.showModal();
}

void TF_Hygl::btnSmsClick() { openForm(QStringLiteral("TF_Sms"), this); }

void TF_Hygl::toggleStatusClick()
{
    const QString sn = currentSn();
    if (sn.isEmpty()) return;
    // A false return means the member is gone; the list is refreshed in both cases.
    if (!members::toggleStatus(sn)) Msg::info(members::kMemberGone);
    qHyxx().refresh();
}

namespace {
// Collects hy_sn from every row of the grid's result, so the clearing acts only on the members the
// current filters list, not on all members.
QStringList listedMembers(DataGrid *g)
{
    const ResultSet rs = g->rows()->result();
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) out << rs.text(r, "hy_sn");
    return out;
}
} // namespace

void TF_Hygl::clearSpendClick()
{
    if (grid->rowCount() == 0) return;
    // The count asked about and logged is the grid's row count when the question is shown.
    const QString n = QString::number(grid->rowCount());
    if (!Msg::yesNo(QStringLiteral("您确定要清除当前") + n + QStringLiteral("个会员的消费金额吗？"))) return;
    members::clearSpend(listedMembers(grid));
    // The log records the filters that picked the rows, with the key text trimmed and passed
    // through sqlSafe.
    writeLog(QStringLiteral("清除当前") + n + QStringLiteral("个会员的消费金额。会员状态：") + comStatus->currentText() +
             QStringLiteral("，会员等级：") + comJb->currentText() + QStringLiteral("，会员信息：") +
             sqlSafe(tkey->text().trimmed()));
    searchMembers();
}

void TF_Hygl::clearPointsClick()
{
    if (grid->rowCount() == 0) return;
    const QString n = QString::number(grid->rowCount());
    if (!Msg::yesNo(QStringLiteral("您确定要清除当前") + n + QStringLiteral("会员的积分吗？"))) return;
    // Same steps as clearSpendClick, but for points.
    members::clearPoints(listedMembers(grid));
    writeLog(QStringLiteral("清除当前") + n + QStringLiteral("个会员的积分。会员状态：") + comStatus->currentText() +
             QStringLiteral("，会员等级：") + comJb->currentText() + QStringLiteral("，会员信息：") +
             sqlSafe(tkey->text().trimmed()));
    searchMembers();
}

void TF_Hygl::viewPhotoClick()
{
    const QString sn = currentSn();
    if (sn.isEmpty()) return;
    // The photo name is HY, then the member key, then .jpg: hy_sn 123 opens HY123.jpg.
    openForm(QStringLiteral("TF_Spxxgl_Pic2"), this, QStringLiteral("HY") + sn + QStringLiteral(".jpg"));
}

void TF_Hygl::viewReceiptClick()
{
    // Needs a current top-up row; a ReportError is shown as a message rather than passed on.
    if (grid3->rowCount() == 0 || qHyxf().currentRow() < 0) return;
    try {
        members::previewHistoryRow(qHyxf().value(QStringLiteral("id")));
    } catch (const ReportError &e) {
        Msg::info(e.message());
    }
}

void TF_Hygl::printPage(int page)
{
    try {
        // The page number follows the tab order: 0 members, 1 bills, 2 top-ups, any other number
        // birthdays. Only the members page returns early when empty; the others pass their date
        // range, or a title built from the day count.
        switch (page) {
        case 0:
            if (grid->rowCount() == 0) return;
            members::previewList(QStringLiteral("hyxx.fr3"), grid->rows()->result(), {});
            break;
        case 1:
            members::previewList(QStringLiteral("hyxs.fr3"), grid2->rows()->result(),
                                 {{QStringLiteral("date1"), dayText(d21)}, {QStringLiteral("date2"), dayText(d22)}});
            break;
        case 2:
            members::previewList(QStringLiteral("hyxfb.fr3"), grid3->rows()->result(),
                                 {{QStringLiteral("date1"), dayText(d31)}, {QStringLiteral("date2"), dayText(d32)}});
            break;
        default:
            members::previewList(QStringLiteral("hysr.fr3"), grid4->rows()->result(),
                                 {{QStringLiteral("title"), QStringLiteral("还有") + QString::number(tdays->value()) +
                                                                QStringLiteral("天要过生日的会员名单")},
                                  {QStringLiteral("comLxr"), companyLxr}},
                                 false);
        }
    } catch (const ReportError &e) {
        Msg::info(e.message());
    }
}

void TF_Hygl::exportGrid(DataGrid *g)
{
    // An empty grid exports nothing.
    if (g->rowCount() == 0) return;
    exportGridAs(g);
}
