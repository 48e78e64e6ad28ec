/*
 * Maintains the member card settings on two tabs. The first tab lists offer schemes and member
 * levels from the shared Q_Hyyh and Q_Hyfl datasets; their add, edit and delete buttons open their
 * own dialogs and refresh the list afterwards. The same tab edits the points rules, which
 * loadRules reads and btnSave1Click writes back together with the stamp seen at load. The second
 * tab splits products into ordinary and special-points lists from one query template; these are
 * opened only when that tab is selected and reopened after each add, edit or delete. FormClose
 * closes all four datasets.
 */
#include "members/tf_hyksz.h"
#include "books/row_stamp.h"
#include "base/numbers.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/formats.h"
#include "masterdata/class_tree.h"
#include "members/card_settings.h"
#include "members/number_edits.h"
#include "members/tf_hyfl_add.h"
#include "members/tf_hyfl_modi.h"
#include "members/tf_hyksz_add.h"
#include "members/tf_hyksz_modi.h"
#include "members/tf_hyyh_add.h"
#include "members/tf_hyyh_modi.h"
#include "members/tf_hyzs.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Both are shared datasets looked up by name; FormShow opens them and FormClose closes them.
Dataset &qHyfl() { return dmSet(QStringLiteral("Q_Hyfl")); }
Dataset &qHyyh() { return dmSet(QStringLiteral("Q_Hyyh")); }

// openProductLists fills %1: "=0" gives the ordinary products and "<>0" the special-points ones.
// Either way, rows with a non-zero g_jy and the g_sn '00000000' are left out.
const char *const kProducts =
    "select * from jxc_goods where coalesce(g_jy,0)=0 and g_sn<>'00000000' and coalesce(g_tssp,0)%1 order by g_sn";

// special adds the per-item points column, shown only for the special list.
void productColumns(DataGrid *g, bool special)
{
    const std::pair<const char *, const char *> cols[] = {
        {"g_sn", "商品编号"}, {"g_name", "商品名称"}, {"dw_name", "单位"}, {"gg_name", "规格型号"}, {"color_name", "注册证号"}};
    for (const auto &c : cols) g->addColumn(QLatin1String(c.first), QString::fromUtf8(c.second), 90);
    if (special) g->addColumn(QStringLiteral("g_tsjf"), QStringLiteral("每件积分"), 70);
    // The code column's footer counts the rows, prefixed by the record-count caption.
    g->column(QStringLiteral("g_sn"))->footer = GridColumn::Summary::Count;
    g->column(QStringLiteral("g_sn"))->footerPrefix = QStringLiteral("记录数：");
    g->columnsChanged();
}

// Accepts up to n digits and also an empty text, which the save reads as 0.
QLineEdit *digits(QWidget *parent, const char *name, int n)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(n);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(n)), e));
    return e;
}

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

// Starts at today, then uses the first ten characters of stored read as yyyy-MM-dd; an empty or
// unreadable value leaves today.
void setDay(QDateEdit *d, const QString &stored)
{
    d->setDate(sysToday());
    const QDate v = QDate::fromString(stored.left(10), QStringLiteral("yyyy-MM-dd"));
    if (v.isValid()) d->setDate(v);
}
} // namespace

// Owns the two product datasets; the level and scheme grids use the shared datasets instead.
TF_Hyksz::TF_Hyksz(QWidget *parent) : HvForm(parent), m_goods(new Dataset({}, this)), m_special(new Dataset({}, this))
{
    setObjectName(QStringLiteral("F_Hyksz"));
    setWindowTitle(QStringLiteral("会员卡设置"));
    resize(1000, 640);
    auto *lay = new QVBoxLayout(this);
    cxTab = new QTabWidget(this);
    cxTab->setObjectName(QStringLiteral("cxTab"));
    lay->addWidget(cxTab);

    // ---------------------------------------------------------------- page one
    auto *p1 = new QWidget(cxTab);
    p1->setObjectName(QStringLiteral("cxTab1"));
    auto *l1 = new QGridLayout(p1);
    // Makes a titled group holding a grid on the given dataset above a row of buttons, each
    // connected to its slot. The button row is the box layout's second item, which the Exit button
    // code relies on.
    auto listGroup = [&](const QString &title, DataGrid *&g, const char *gridName, Dataset &ds,
                         std::initializer_list<std::tuple<const char *, QString, void (TF_Hyksz::*)()>> buttons) {
        auto *box = new QGroupBox(title, p1);
        auto *bl = new QVBoxLayout(box);
        g = new DataGrid(box);
        g->setObjectName(QLatin1String(gridName));
        g->setDataset(&ds);
        bl->addWidget(g, 1);
        auto *row = new QHBoxLayout;
        row->addStretch();
        // Each tuple is the object name, the caption and the slot the button runs.
        for (const auto &[name, caption, slot] : buttons) {
            QPushButton *b = addButton(this, row, name, caption);
            connect(b, &QPushButton::clicked, this, slot);
        }
        bl->addLayout(row);
        return box;
    };
    l1->addWidget(listGroup(QStringLiteral("优惠方式设置"), gridYh, "gridYh", qHyyh(),
                            {{"btnYhAdd", QStringLiteral("增加"), &TF_Hyksz::schemeAdd},
                             {"btnYhModi", QStringLiteral("修改"), &TF_Hyksz::schemeModi},
                             {"btnYhDele", QStringLiteral("删除"), &TF_Hyksz::schemeDele}}),
                  0, 0);
    gridYh->addColumn(QStringLiteral("hh_name"), QStringLiteral("会员卡名称"), 110);
    gridYh->addColumn(QStringLiteral("hh_zlname"), QStringLiteral("优惠种类"), 100);
    gridYh->addColumn(QStringLiteral("hh_note"), QStringLiteral("优惠说明"), 200);
    gridYh->columnsChanged();
    // A double-click on a row edits it, with the same checks as the edit button.
    connect(gridYh, &DataGrid::rowDoubleClicked, this, [this](int) { schemeModi(); });
    QGroupBox *levels = listGroup(QStringLiteral("会员等级设置"), gridJb, "gridJb", qHyfl(),
                                  {{"btnAdd", QStringLiteral("增加"), &TF_Hyksz::levelAdd},
                                   {"btnModi", QStringLiteral("修改"), &TF_Hyksz::levelModi},
                                   {"btnDele", QStringLiteral("删除"), &TF_Hyksz::levelDele}});
    // Exit goes into the level group's button row, found as item 1 of the box layout because
    // listGroup adds the grid first and the row second.
    btnExit = addButton(this, static_cast<QBoxLayout *>(levels->layout()->itemAt(1)->layout()), "btnExit",
                        QStringLiteral("退出"));
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    l1->addWidget(levels, 1, 0);
    const std::pair<const char *, const char *> lcols[] = {
        {"hl_sn", "编号"}, {"hl_name", "级别名称"}, {"hl_zk", "级别折扣"}, {"hl_jfxx", "积分下限"}, {"hl_jfsx", "积分上限"}};
    for (const auto &c : lcols) gridJb->addColumn(QLatin1String(c.first), QString::fromUtf8(c.second), 80);
    gridJb->column(QStringLiteral("hl_zk"))->displayFormat = QStringLiteral("0.00");
    gridJb->columnsChanged();
    connect(gridJb, &DataGrid::rowDoubleClicked, this, [this](int) { levelModi(); });

    auto *rules = new QGroupBox(QStringLiteral("积分设置"), p1);
    auto *rl = new QGridLayout(rules);
    // r counts the rows used so far; each line and the multi-points group take the next one.
    int r = 0;
    auto line = [&](std::initializer_list<QWidget *> ws) {
        auto *h = new QHBoxLayout;
        for (QWidget *w : ws) h->addWidget(w);
        h->addStretch();
        rl->addLayout(h, r++, 0);
    };
    auto text = [rules](const QString &t) { return new QLabel(t, rules); };
    // loadRules selects the item by the stored jfgz index, so the order of these two items is what
    // that index means.
    comJfgz = combo(rules, "comJfgz", {QStringLiteral("储值时积分"), QStringLiteral("消费时积分")});
    line({text(QStringLiteral("会员积分规则")), comJfgz});
    tmfje = new QLineEdit(rules);
    tmfje->setObjectName(QStringLiteral("tmfje"));
    members::takeAmounts(tmfje);
    line({text(QStringLiteral("每消费")), tmfje, text(QStringLiteral("元积一分(0表示不积分)"))});
    chkYelj = new QCheckBox(QStringLiteral("本次积分剩余金额累加到下次使用"), rules);
    chkYelj->setObjectName(QStringLiteral("chkYelj"));
    line({chkYelj});
    auto *multi = new QGroupBox(QStringLiteral("会员多倍积分设置"), rules);
    auto *ml = new QHBoxLayout(multi);
    tdate1 = dateEdit(multi, "tdate1");
    tdate2 = dateEdit(multi, "tdate2");
    tdbjf = digits(multi, "tdbjf", 2);
    for (QWidget *w : std::initializer_list<QWidget *>{tdate1, new QLabel(QStringLiteral("至"), multi), tdate2,
                                                       new QLabel(QStringLiteral("会员可以积"), multi), tdbjf,
                                                       new QLabel(QStringLiteral("倍积分(0表示无多倍)"), multi)})
        ml->addWidget(w);
    rl->addWidget(multi, r++, 0);
    // Index 1 offers days before and after the birthday; only then is the day count editable, as
    // the handler below and loadRules both enforce.
    comSR = combo(rules, "comSR", {QStringLiteral("当天"), QStringLiteral("前后")});
    tqhts = digits(rules, "tqhts", 2);
    tjfbs = digits(rules, "tjfbs", 2);
    line({text(QStringLiteral("会员生日")), comSR, tqhts, text(QStringLiteral("天")), text(QStringLiteral("可以积")), tjfbs,
          text(QStringLiteral("倍积分(0表示无多倍)"))});
    line({text(QStringLiteral("与会员多倍积分日期重复时，将采用会员生日多倍积分"))});
    comHyr = combo(rules, "comHyr",
                   {QStringLiteral("无会员日"), QStringLiteral("启用每月会员日"), QStringLiteral("启用单次会员日")});
    line({text(QStringLiteral("会员日选项")), comHyr});
    QStringList days;
    // Day items are two-digit, 01 to 31, so the stored month-day values must be in that form for
    // loadRules to find them.
    for (int d = 1; d <= 31; ++d) days << QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
    comMy1 = combo(rules, "comMy1", days);
    comMy2 = combo(rules, "comMy2", days);
    line({text(QStringLiteral("每月会员日从")), comMy1, text(QStringLiteral("至")), comMy2});
    thyr1 = dateEdit(rules, "thyr1");
    thyr2 = dateEdit(rules, "thyr2");
    line({text(QStringLiteral("单次会员日从")), thyr1, text(QStringLiteral("至")), thyr2});
    tzk = new QLineEdit(rules);
    tzk->setObjectName(QStringLiteral("tzk"));
    // Accepts an optional minus sign, up to three digits and up to four decimals, e.g. 0.8 or 1;
    // an empty text saves as 0.
    tzk->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,3}(\\.[0-9]{0,4})?")), tzk));
    line({text(QStringLiteral("会员日所有商品折扣：")), tzk, text(QStringLiteral("0表示无折扣")),
          text(QStringLiteral("1为不打折,0.8为打8折"))});
    comZpdh = combo(rules, "comZpdh",
                    {QStringLiteral("无限制"), QStringLiteral("每天只能兑换一次"), QStringLiteral("每周只能兑换一次"),
                     QStringLiteral("每月只能兑换一次")});
    line({text(QStringLiteral("赠品兑换规则")), comZpdh});
    auto *save = new QHBoxLayout;
    save->addStretch();
    btnSave1 = addButton(this, save, "btnSave1", QStringLiteral("保存"));
    rl->addLayout(save, r++, 0);
    l1->addWidget(rules, 0, 1, 2, 1);
    connect(btnSave1, &QPushButton::clicked, this, &TF_Hyksz::btnSave1Click);
    connect(comSR, &QComboBox::currentIndexChanged, this, [this](int i) { tqhts->setEnabled(i == 1); });
    cxTab->addTab(p1, QStringLiteral("会员卡设置"));

    // ---------------------------------------------------------------- page two
    auto *p2 = new QWidget(cxTab);
    p2->setObjectName(QStringLiteral("cxTab2"));
    auto *l2 = new QHBoxLayout(p2);
    auto *left = new QGroupBox(QStringLiteral("特殊商品积分(特殊商品是按件数积分)"), p2);
    auto *ll = new QVBoxLayout(left);
    ll->addWidget(new QLabel(QStringLiteral("特殊商品列表"), left));
    gridTs = new DataGrid(left);
    gridTs->setObjectName(QStringLiteral("gridTs"));
    gridTs->setDataset(m_special);
    productColumns(gridTs, true);
    ll->addWidget(gridTs, 1);
    auto *lb = new QHBoxLayout;
    lb->addStretch();
    QPushButton *tsModi = addButton(this, lb, "btnTsModi", QStringLiteral("修改"));
    QPushButton *tsDele = addButton(this, lb, "btnTsDele", QStringLiteral("删除"));
    ll->addLayout(lb);
    l2->addWidget(left, 1);
    auto *right = new QGroupBox(QStringLiteral("所有商品"), p2);
    auto *rl2 = new QVBoxLayout(right);
    auto *cls = new QHBoxLayout;
    cls->addWidget(new QLabel(QStringLiteral("商品类别："), right));
    tclass = new QLineEdit(right);
    tclass->setObjectName(QStringLiteral("tclass"));
    tclass->setReadOnly(true);
    cls->addWidget(tclass, 1);
    QPushButton *pick = addButton(this, cls, "btnClass", QStringLiteral("..."));
    QPushButton *tsAdd = addButton(this, cls, "btnTsAdd", QStringLiteral("添加"));
    rl2->addLayout(cls);
    classPanel = new QWidget(right);
    classPanel->setObjectName(QStringLiteral("classPanel"));
    auto *cp = new QVBoxLayout(classPanel);
    // The class tree is read-only here and stays hidden until the ... button is pressed.
    classTree = new ClassTree(ClassTree::Place::ReadOnly, classPanel);
    classTree->setObjectName(QStringLiteral("classTree"));
    cp->addWidget(classTree);
    auto *cpb = new QHBoxLayout;
    QPushButton *clsOk = addButton(this, cpb, "btnClassOK", QStringLiteral("确定"));
    QPushButton *clsExit = addButton(this, cpb, "btnClassExit", QStringLiteral("退出"));
    cp->addLayout(cpb);
    classPanel->hide();
    rl2->addWidget(classPanel);
    gridGoods = new DataGrid(right);
    gridGoods->setObjectName(QStringLiteral("gridGoods"));
    gridGoods->setDataset(m_goods);
    productColumns(gridGoods, false);
    rl2->addWidget(gridGoods, 1);
    l2->addWidget(right, 1);
    cxTab->addTab(p2, QStringLiteral("特殊商品积分设置"));

    connect(tsModi, &QPushButton::clicked, this, &TF_Hyksz::specialModi);
    connect(tsDele, &QPushButton::clicked, this, &TF_Hyksz::specialDele);
    connect(tsAdd, &QPushButton::clicked, this, &TF_Hyksz::specialAdd);
    connect(gridTs, &DataGrid::rowDoubleClicked, this, [this](int) { specialModi(); });
    // A double-click on an ordinary product adds it as special, the same as the Add button.
    connect(gridGoods, &DataGrid::rowDoubleClicked, this, [this](int) { specialAdd(); });
    connect(pick, &QPushButton::clicked, classPanel, &QWidget::show);
    connect(clsOk, &QPushButton::clicked, this, &TF_Hyksz::takeClass);
    connect(classTree, &QTreeWidget::itemDoubleClicked, this, &TF_Hyksz::takeClass);
    connect(clsExit, &QPushButton::clicked, classPanel, &QWidget::hide);
    // The product lists are opened only when the second tab becomes current, and reopened each
    // time it does.
    connect(cxTab, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) openProductLists();
    });
}

TF_Hyksz::~TF_Hyksz() = default;

void TF_Hyksz::FormShow()
{
    // Both lists are reopened on every show, so they reflect the current rows.
    qHyfl().open(QStringLiteral("select * from jxc_hyfl order by id"));
    qHyyh().open(QStringLiteral("select * from jxc_hyyh order by id"));
    // Shows the first tab; the product lists wait for the second.
    cxTab->setCurrentIndex(0);
    classTree->reload();
    // Each show starts with no class chosen, so specialAdd passes false until one is.
    m_classSn.clear();
    tclass->clear();
    loadRules();
}

void TF_Hyksz::FormClose()
{
    for (Dataset *d : {&qHyfl(), &qHyyh(), m_goods, m_special}) d->close();
}

void TF_Hyksz::loadRules()
{
    // The stamp is read before the rules and kept for btnSave1Click, which hands it to
    // savePointsRules with the edited rules.
    m_rulesSeen = members::pointsRulesStamp();
    const members::PointsRules r = members::loadPointsRules();
    comJfgz->setCurrentIndex(r.jfgz);
    comSR->setCurrentIndex(r.srjflx);
    comZpdh->setCurrentIndex(r.icktype);
    comHyr->setCurrentIndex(r.hyr);
    tmfje->setText(numText(r.mfje));
    tdbjf->setText(QString::number(r.dbjf));
    tjfbs->setText(QString::number(r.srjfbs));
    tqhts->setText(QString::number(r.srjfts));
    chkYelj->setChecked(r.yelj);
    tzk->setText(numText(r.hyrzk));
    // findText gives -1 for a value not in the 01 to 31 list, which leaves the combo with no
    // selection.
    comMy1->setCurrentIndex(comMy1->findText(r.hyrmy1));
    comMy2->setCurrentIndex(comMy2->findText(r.hyrmy2));
    setDay(tdate1, r.dbrq1);
    setDay(tdate2, r.dbrq2);
    setDay(thyr1, r.hyr1);
    setDay(thyr2, r.hyr2);
    // Set here as well, because setCurrentIndex emits no signal when the index is unchanged.
    tqhts->setEnabled(comSR->currentIndex() == 1);
}

void TF_Hyksz::btnSave1Click()
{
    members::PointsRules r;
    // Combo indices are saved as they stand, so the item order in the constructor fixes the stored
    // codes.
    r.jfgz = comJfgz->currentIndex();
    // Blank number fields are saved as 0, which for points per amount, the multipliers and the
    // discount means none, as the captions say.
    r.mfje = strToFloatDef(tmfje->text().trimmed(), 0);
    r.yelj = chkYelj->isChecked();
    r.dbjf = strToIntDef(tdbjf->text().trimmed(), 0);
    r.dbrq1 = members::dayText(tdate1);
    r.dbrq2 = members::dayText(tdate2);
    r.srjflx = comSR->currentIndex();
    r.srjfts = strToIntDef(tqhts->text().trimmed(), 0);
    r.srjfbs = strToIntDef(tjfbs->text().trimmed(), 0);
    r.hyr = comHyr->currentIndex();
    // Month days are saved as the combo text, e.g. 05, not as an index.
    r.hyrmy1 = comMy1->currentText();
    r.hyrmy2 = comMy2->currentText();
    r.hyr1 = members::dayText(thyr1);
    r.hyr2 = members::dayText(thyr2);
    r.hyrzk = strToFloatDef(tzk->text().trimmed(), 0);
    r.icktype = comZpdh->currentIndex();
    // An empty refusal means saved; the message box shows either the success text or the refusal.
    const QString refusal = members::savePointsRules(r, m_rulesSeen);
    Msg::info(refusal.isEmpty() ? QStringLiteral("保存成功！") : refusal);
    if (refusal.isEmpty())
        m_rulesSeen = members::pointsRulesStamp(); // the next save checks against what this one stored
    else if (refusal == kRowChangedElsewhere)
        loadRules(); // shown as another workstation saved them

}

// ---------------------------------------------------------------- levels

void TF_Hyksz::levelAdd()
{
    // The level list is refreshed only when the dialog was accepted.
    TF_Hyfl_Add dlg(this);
    if (dlg.showModal() == QDialog::Accepted) qHyfl().refresh();
}

void TF_Hyksz::levelModi()
{
    // Needs a current row; the level with the default code cannot be edited.
    if (gridJb->rowCount() == 0 || qHyfl().currentRow() < 0) return;
    const QString sn = qHyfl().text(QStringLiteral("hl_sn"));
    if (sn == members::kDefaultCode) {
        Msg::info(QStringLiteral("该会员等级是系统默认，不能修改！"));
        return;
    }
    TF_Hyfl_Modi dlg(sn, this);
    if (dlg.showModal() == QDialog::Accepted) qHyfl().refresh();
}

void TF_Hyksz::levelDele()
{
    if (gridJb->rowCount() == 0 || qHyfl().currentRow() < 0) return;
    const QString sn = qHyfl().text(QStringLiteral("hl_sn"));
    // The refusal from members::levelDeletionRefusal is shown before asking, so no confirmation is
    // asked for a level that cannot go.
    if (const QString r = members::levelDeletionRefusal(sn); !r.isEmpty()) {
        Msg::info(r);
        return;
    }
    if (!Msg::yesNo(QStringLiteral("您确定要删除该等级信息吗！"))) return;
    // The list is refreshed even when deleteLevel returned a refusal.
    if (const QString r = members::deleteLevel(sn); !r.isEmpty()) Msg::info(r);
    qHyfl().refresh();
}

// ---------------------------------------------------------------- offer schemes

void TF_Hyksz::afterSchemeDialog(bool openPlans)
{
    // Refreshes the scheme list after either scheme dialog, then opens TF_Hyzs modally when that
    // dialog asked for the plans window.
    qHyyh().refresh();
    if (!openPlans) return;
    TF_Hyzs plans(this);
    plans.showModal();
}

void TF_Hyksz::schemeAdd()
{
    TF_Hyyh_Add dlg(this);
    dlg.showModal();
    // Called whatever the dialog's result, so the list refreshes even after a cancel.
    afterSchemeDialog(dlg.result() == SchemeDialogResult::OpenPlans);
}

void TF_Hyksz::schemeModi()
{
    if (gridYh->rowCount() == 0 || qHyyh().currentRow() < 0) return;
    const QString sn = qHyyh().text(QStringLiteral("hh_sn"));
    // The scheme with the default code is refused here before the dialog opens.
    if (sn == members::kDefaultCode) {
        Msg::info(QStringLiteral("该优惠选项是系统默认，不能修改！"));
        return;
    }
    TF_Hyyh_Modi dlg(sn, this);
    dlg.showModal();
    afterSchemeDialog(dlg.result() == SchemeDialogResult::OpenPlans);
}

void TF_Hyksz::schemeDele()
{
    if (gridYh->rowCount() == 0 || qHyyh().currentRow() < 0) return;
    const QString sn = qHyyh().text(QStringLiteral("hh_sn"));
    // As with levels, a refusal stops the delete before the confirmation, and the list is
    // refreshed even if deleteScheme refuses.
    if (const QString r = members::schemeDeletionRefusal(sn); !r.isEmpty()) {
        Msg::info(r);
        return;
    }
    if (!Msg::yesNo(QStringLiteral("您确定要删除该优惠选项信息吗！"))) return;
    if (const QString r = members::deleteScheme(sn); !r.isEmpty()) Msg::info(r);
    qHyyh().refresh();
}

// ---------------------------------------------------------------- special-points products

void TF_Hyksz::openProductLists()
{
    // Both lists are reopened together, since the two queries split the same products by g_tssp.
    m_goods->open(QString::fromLatin1(kProducts).arg(QStringLiteral("=0")));
    m_special->open(QString::fromLatin1(kProducts).arg(QStringLiteral("<>0")));
}

void TF_Hyksz::takeClass()
{
    const GoodsClass c = classTree->selected();
    // Choosing the root clears the class code and the caption; any other class keeps its code and
    // shows its name. The goods grid is then filtered on gc_sn with that code.
    m_classSn = c.isRoot() ? QString() : c.sn;
    tclass->setText(m_classSn.isEmpty() ? QString() : c.name);
    gridGoods->setFilter(RowFilter::containsAny({QStringLiteral("gc_sn")}, m_classSn));
    classPanel->hide();
}

void TF_Hyksz::specialAdd()
{
    // Acts on the current ordinary product; a double-click on the goods grid comes here too.
    if (gridGoods->rowCount() == 0 || m_goods->currentRow() < 0) return;
    // The second argument tells TF_Hyksz_Add whether a class is currently chosen.
    TF_Hyksz_Add dlg(m_goods->text(QStringLiteral("g_sn")), !m_classSn.isEmpty(), this);
    if (dlg.showModal() == QDialog::Accepted) openProductLists();
}

void TF_Hyksz::specialModi()
{
    // Edits the current special product; the lists reload only when the dialog was accepted.
    if (gridTs->rowCount() == 0 || m_special->currentRow() < 0) return;
    TF_Hyksz_Modi dlg(m_special->text(QStringLiteral("g_sn")), this);
    if (dlg.showModal() == QDialog::Accepted) openProductLists();
}

void TF_Hyksz::specialDele()
{
    if (gridTs->rowCount() == 0 || m_special->currentRow() < 0) return;
    if (!Msg::yesNo(QStringLiteral("您确定要删除该特殊商品信息吗！"))) return;
    // No refusal is read back from clearSpecialPoints; both lists are reopened after it.
    members::clearSpecialPoints(m_special->text(QStringLiteral("g_sn")));
    openProductLists();
}
