/*
 * Runs the till screen. The constructor lays out the head combos, the scan box, the bill grid
 * bound to dataset Q_Posxs, a goods picker on Q_PosGoods, a quantity/price panel, the member and
 * key-legend panels and a status line. FormActivate checks the POS right, loads settings, keys and
 * devices, and resumes any open bill through setInitValue, which numbers the bill, refills the
 * combos and opens the grid. A scan runs setFilterGoods, then selectGoods, pos::addLine and
 * afterChange, which reloads the grid and total; FormKeyDown sends the set keys to the panel,
 * member, hold, recall and checkout handlers. m_expiredAnswered carries expired-batch answers for
 * the current bill, and pickMode holds the member's card balance as text.
 */
#include "pos/tf_pos_main_form.h"
#include "pos/shift.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "books/para.h"
#include "books/rights.h"
#include "books/line_owner.h"
#include "engine/member_postings.h"
#include "engine/stock_check.h"
#include "engine/stock_rows.h"
#include "pos/checkout.h"
#include "printing/pos_print.h"
#include "printing/report.h"
#include "pos/held_bills.h"
#include "pos/tf_pos_key.h"
#include "pos/tf_pos_prin_set.h"
#include "pos/tf_posxs_dyxp.h"
#include "pos/tf_posxs_fk.h"
#include "pos/tf_posxs_jg.h"
#include "pos/tf_posxs_login.h"
#include "pos/tf_posxs_sele_hy.h"
#include "pos/till_settings.h"
#include "pos/tf_xtsd.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "ui/money_box.h"
#include "ui/notice_pane.h"
#include "books/line_cost.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// Global handle to the till form; the destructor clears it only while it still points at that
// instance.
TF_PosMainForm *F_PosMainForm = nullptr;

namespace {
std::function<void()> &exitHandler()
{
    // Default action when the operator lacks the POS right: end the process. setExitHandler can
    // replace it.
    static std::function<void()> h = [] { std::exit(0); };
    return h;
}

QLabel *namedLabel(QWidget *parent, const char *name, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLineEdit *namedEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QFrame *namedPanel(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// Trimmed box text as a number, or 0 when it does not parse, so an empty box reads as 0.
double num(const QLineEdit *e) { return strToFloatDef(e->text().trimmed(), 0); }

const QString kFormsLater[] = {QStringLiteral("TF_Posxs_Syymx"), QStringLiteral("TF_Dhzp"), QStringLiteral("TF_Posxs_Rk"),
                               QStringLiteral("TF_Posxs_Ck"), QStringLiteral("TF_Posxs_Th"), QStringLiteral("TF_Posxs_Hb")};
} // namespace

// Replaces the action FormActivate runs when the POS right is missing.
void TF_PosMainForm::setExitHandler(std::function<void()> handler) { exitHandler() = std::move(handler); }

TF_PosMainForm::TF_PosMainForm()
{
    setObjectName(QStringLiteral("F_PosMainForm"));
    setWindowTitle(QStringLiteral("POS终端"));
    auto *lay = new QVBoxLayout(this);

    auto *head = new QGridLayout;
    compName = namedLabel(this, "compName");
    pos_Name = namedLabel(this, "pos_Name");
    gldjh = namedLabel(this, "gldjh");
    comUser = new KeyedCombo(this);
    comUser->setObjectName(QStringLiteral("comUser"));
    comCk = new KeyedCombo(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    comShr = new KeyedCombo(this);
    comShr->setObjectName(QStringLiteral("comShr"));
    btnMenuSZ = new QPushButton(QStringLiteral("系统功能"), this);
    btnMenuSZ->setObjectName(QStringLiteral("btnMenuSZ"));
    head->addWidget(compName, 0, 0);
    head->addWidget(new QLabel(QStringLiteral("收银员："), this), 0, 1);
    head->addWidget(pos_Name, 0, 2);
    head->addWidget(new QLabel(QStringLiteral("单号："), this), 0, 3);
    head->addWidget(gldjh, 0, 4);
    head->addWidget(btnMenuSZ, 0, 5);
    head->addWidget(new QLabel(QStringLiteral("导购"), this), 1, 0);
    head->addWidget(comUser, 1, 1);
    auto *ckLabel = namedLabel(this, "Label_Ck", QStringLiteral("仓库"));
    head->addWidget(ckLabel, 1, 2);
    head->addWidget(comCk, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("审核人"), this), 1, 4);
    head->addWidget(comShr, 1, 5);
    lay->addLayout(head);

    auto *scan = new QHBoxLayout;
    scan->addWidget(new QLabel(QStringLiteral("请输入商品编号/条码："), this));
    tbh = namedEdit(this, "tbh");
    scan->addWidget(tbh, 1);
    scan->addWidget(new QLabel(QStringLiteral("合计金额："), this));
    hjje = namedLabel(this, "hjje");
    QFont big = hjje->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    hjje->setFont(big);
    scan->addWidget(hjje);
    lay->addLayout(scan);

    cxGrid2 = new DataGrid(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    // The grid shows whatever Q_Posxs holds; openGridViewData reloads it for the current bill
    // number.
    cxGrid2->setDataset(&dmSet(QStringLiteral("Q_Posxs")));
    {
        auto &c = cxGrid2->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
        c.footer = GridColumn::Summary::Count;
        c.footerPrefix = QStringLiteral("记录数：");
        cxGrid2->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180);
        cxGrid2->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
        cxGrid2->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
        cxGrid2->addColumn(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 100);
        cxGrid2->addColumn(QStringLiteral("ls_dj"), QStringLiteral("单价"), 70);
        cxGrid2->addColumn(QStringLiteral("ls_dzl"), QStringLiteral("折扣"), 50);
        cxGrid2->addColumn(QStringLiteral("ls_dhdj"), QStringLiteral("折后价"), 70);
        cxGrid2->addColumn(QStringLiteral("ls_sl"), QStringLiteral("数量"), 60).footer = GridColumn::Summary::Sum;
        cxGrid2->addColumn(QStringLiteral("ls_zje"), QStringLiteral("金额"), 80).footer = GridColumn::Summary::Sum;
        cxGrid2->addColumn(QStringLiteral("color_name"), QStringLiteral("注册证号"), 100);
        cxGrid2->addColumn(QStringLiteral("t_scrq"), QStringLiteral("生产日期"), 80);
        cxGrid2->addColumn(QStringLiteral("t_ph"), QStringLiteral("批号"), 80);
        cxGrid2->addColumn(QStringLiteral("t_yxq"), QStringLiteral("有效期至"), 80);
        cxGrid2->addColumn(QStringLiteral("t_mjph"), QStringLiteral("灭菌批号"), 80);
        cxGrid2->addColumn(QStringLiteral("ls_cardno"), QStringLiteral("身份证号"), 130);
        cxGrid2->addColumn(QStringLiteral("t_cfhm"), QStringLiteral("处方号码"), 90);
        cxGrid2->addColumn(QStringLiteral("hj_name"), QStringLiteral("库位"), 70);
        // Tells the grid its columns are complete; FormActivate calls it again after changing the
        // formats.
        cxGrid2->columnsChanged();
    }
    lay->addWidget(cxGrid2, 1);

    RzPanel_Goods = namedPanel(this, "RzPanel_Goods");
    auto *gl = new QVBoxLayout(RzPanel_Goods);
    cxGrid1 = new DataGrid(RzPanel_Goods);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setDataset(&dmSet(QStringLiteral("Q_PosGoods")));
    cxGrid1->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    cxGrid1->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180);
    cxGrid1->addColumn(QStringLiteral("dwname"), QStringLiteral("单位"), 50);
    cxGrid1->addColumn(QStringLiteral("gg_name"), QStringLiteral("商品规格"), 90);
    cxGrid1->addColumn(QStringLiteral("color_name"), QStringLiteral("注册证号"), 100);
    cxGrid1->addColumn(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 100);
    cxGrid1->addColumn(QStringLiteral("g_sj"), QStringLiteral("售价"), 70).displayFormat = QStringLiteral("￥,0.00;-￥,0.00");
    cxGrid1->addColumn(QStringLiteral("t_scrq"), QStringLiteral("生产日期"), 80);
    cxGrid1->addColumn(QStringLiteral("t_ph"), QStringLiteral("批号"), 80);
    cxGrid1->addColumn(QStringLiteral("t_yxq"), QStringLiteral("有效期至"), 80);
    cxGrid1->addColumn(QStringLiteral("t_mjph"), QStringLiteral("灭菌批号"), 80);
    cxGrid1->addColumn(QStringLiteral("t_sl"), QStringLiteral("当前库存"), 70);
    cxGrid1->addColumn(QStringLiteral("hj_name"), QStringLiteral("所在库位"), 70);
    cxGrid1->columnsChanged();
    gl->addWidget(cxGrid1);
    lay->addWidget(RzPanel_Goods, 1);
    // Shown only while a scan matches several goods and the cashier must pick one.
    RzPanel_Goods->hide();

    RzPanel_Spsl = namedPanel(this, "RzPanel_Spsl");
    {
        auto *p = new QGridLayout(RzPanel_Spsl);
        g_name = namedLabel(RzPanel_Spsl, "g_name");
        ls_sl = namedLabel(RzPanel_Spsl, "ls_sl");
        xsl = namedEdit(RzPanel_Spsl, "xsl");
        takeQuantity(xsl);
        spyj = namedEdit(RzPanel_Spsl, "spyj");
        // The original price is display only; the discount rate and unit price are worked out from
        // it.
        spyj->setReadOnly(true);
        spdj = namedEdit(RzPanel_Spsl, "spdj");
        takeCents(spdj);
        tdzl = namedEdit(RzPanel_Spsl, "tdzl");
        chkDj = new QCheckBox(QStringLiteral("永久改变该商品的价格(F7)"), RzPanel_Spsl);
        chkDj->setObjectName(QStringLiteral("chkDj"));
        chkZdzk = new QCheckBox(QStringLiteral("整单折扣(F8)"), RzPanel_Spsl);
        chkZdzk->setObjectName(QStringLiteral("chkZdzk"));
        p->addWidget(g_name, 0, 0, 1, 4);
        p->addWidget(new QLabel(QStringLiteral("原数量"), RzPanel_Spsl), 1, 0);
        p->addWidget(ls_sl, 1, 1);
        p->addWidget(new QLabel(QStringLiteral("新数量"), RzPanel_Spsl), 1, 2);
        p->addWidget(xsl, 1, 3);
        p->addWidget(new QLabel(QStringLiteral("商品原价"), RzPanel_Spsl), 2, 0);
        p->addWidget(spyj, 2, 1);
        p->addWidget(new QLabel(QStringLiteral("商品单价"), RzPanel_Spsl), 2, 2);
        p->addWidget(spdj, 2, 3);
        p->addWidget(new QLabel(QStringLiteral("折扣率"), RzPanel_Spsl), 3, 0);
        p->addWidget(tdzl, 3, 1);
        p->addWidget(chkDj, 4, 0, 1, 2);
        p->addWidget(chkZdzk, 4, 2, 1, 2);
        auto *row = new QHBoxLayout;
        btnSave = addButton(RzPanel_Spsl, row, "btnSave", QStringLiteral("确定(F5)"));
        btnExit = addButton(RzPanel_Spsl, row, "btnExit", QStringLiteral("退出(Esc)"));
        p->addLayout(row, 5, 0, 1, 4);
    }
    lay->addWidget(RzPanel_Spsl);
    // Hidden until posYxsp opens it for the current line.
    RzPanel_Spsl->hide();

    RzPanel_Bottom = namedPanel(this, "RzPanel_Bottom");
    auto *bottom = new QVBoxLayout(RzPanel_Bottom);
    RzPanel_Bottom1 = namedPanel(RzPanel_Bottom, "RzPanel_Bottom1");
    {
        auto *m = new QHBoxLayout(RzPanel_Bottom1);
        auto pair = [&](const QString &caption, QLabel *&l, const char *name) {
            m->addWidget(new QLabel(caption, RzPanel_Bottom1));
            l = namedLabel(RzPanel_Bottom1, name);
            m->addWidget(l);
        };
        pair(QStringLiteral("卡号："), hy_bh, "hy_bh");
        pair(QStringLiteral("姓名："), hy_name, "hy_name");
        pair(QStringLiteral("等级："), hl_name, "hl_name");
        pair(QStringLiteral("折扣："), hl_zk, "hl_zk");
        pair(QStringLiteral("积分："), hy_jf, "hy_jf");
        pair(QStringLiteral("余额："), hy_zhye, "hy_zhye");
        btnClose = new QPushButton(QStringLiteral("×"), RzPanel_Bottom1);
        btnClose->setObjectName(QStringLiteral("btnClose"));
        btnClose->setToolTip(QStringLiteral("隐藏会员面板,并清空会员信息"));
        m->addWidget(btnClose);
    }
    RzPanel_Bottom2 = namedPanel(RzPanel_Bottom, "RzPanel_Bottom2");
    {
        auto *k = new QGridLayout(RzPanel_Bottom2);
        int i = 0;
        auto legend = [&](const QString &caption, QLabel *&l, const char *name) {
            // Pair i sits in row i/6, its caption at column (i%6)*2 and its key name after it; the
            // eleventh pair (i=10) lands in row 1, columns 8 and 9.
            k->addWidget(new QLabel(caption, RzPanel_Bottom2), i / 6, (i % 6) * 2);
            l = namedLabel(RzPanel_Bottom2, name);
            k->addWidget(l, i / 6, (i % 6) * 2 + 1);
            ++i;
        };
        legend(QStringLiteral("付款结账"), fk, "fk");
        // F5 settles whatever key is set: named beside the set one, in its cell.
        {
            auto *keys = new QHBoxLayout;
            keys->setContentsMargins(0, 0, 0, 0);
            // The payment key's label is moved into a row layout with a fixed "F5" label in the
            // same cell, because FormKeyDown settles on both the set key and KeyCodes::fk2.
            k->removeWidget(fk);
            keys->addWidget(fk);
            keys->addWidget(namedLabel(RzPanel_Bottom2, "fk2", QStringLiteral("F5")));
            k->addLayout(keys, 0, 1);
        }
        legend(QStringLiteral("修改折扣"), xgzk, "xgzk");
        legend(QStringLiteral("修改数量"), xgsl, "xgsl");
        legend(QStringLiteral("删除当前"), sc, "sc");
        legend(QStringLiteral("删除全部"), qq, "qq");
        legend(QStringLiteral("选择会员"), xzhy, "xzhy");
        legend(QStringLiteral("打开钱箱"), qx, "qx");
        legend(QStringLiteral("挂单"), gd, "gd");
        legend(QStringLiteral("解挂"), jg, "jg");
        legend(QStringLiteral("锁定屏幕"), lockit, "lockit");
        legend(QStringLiteral("设为赠品"), swzp, "swzp");
        // The room to spare after the last pair, not inside one.
        k->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 12);
        // Column 12 takes all the spare width, so the pairs stay packed to the left.
        k->setColumnStretch(12, 1);
    }
    bottom->addWidget(RzPanel_Bottom1);
    bottom->addWidget(RzPanel_Bottom2);
    lay->addWidget(RzPanel_Bottom);

    auto *status = new QHBoxLayout;
    pos_Status = namedLabel(this, "pos_Status");
    RzStatusPane_Soft = namedLabel(this, "RzStatusPane_Soft");
    status->addWidget(pos_Status);
    RzStatusPane_Msg = namedLabel(this, "RzStatusPane_Msg");
    status->addWidget(RzStatusPane_Msg, 1);
    RzStatusPane_Notice = namedLabel(this, "RzStatusPane_Notice");
    notices::markPane(RzStatusPane_Notice);
    status->addWidget(RzStatusPane_Notice, 1);
    status->addWidget(RzStatusPane_Soft);
    lay->addLayout(status);

    // The menu must exist before the menu button is connected below.
    buildPopup();
    resize(1024, 700);

    connect(btnSave, &QPushButton::clicked, this, &TF_PosMainForm::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &TF_PosMainForm::btnExitClick);
    connect(btnClose, &QPushButton::clicked, this, &TF_PosMainForm::btnCloseClick);
    connect(btnMenuSZ, &QPushButton::clicked, this,
            [this] { PopupMenu_Set->popup(btnMenuSZ->mapToGlobal(QPoint(0, btnMenuSZ->height() + 25))); });
    connect(tbh, &QLineEdit::textEdited, this, [this](const QString &t) {
        // Codes are upper-cased as they are typed. setText moves the cursor to the end, so the
        // position is put back to keep mid-text edits in place.
        const QString up = t.toUpper();
        if (up != t) {
            const int pos = tbh->cursorPosition();
            tbh->setText(up);
            tbh->setCursorPosition(pos);
        }
    });
    connect(tbh, &QLineEdit::returnPressed, this, [this] {
        QString key = tbh->text().trimmed();
        // Only the text before a full-width comma is looked up; for example "A123，2" searches
        // "A123". Empty input does nothing.
        const int comma = int(key.indexOf(QStringLiteral("，")));
        if (comma >= 0) key = key.left(comma);
        if (!key.isEmpty()) setFilterGoods(key);
    });
    connect(cxGrid1, &DataGrid::rowDoubleClicked, this, [this](int) { selectGoods(); });
    // Rate and unit price stay in step: editing one recomputes the other from the original price
    // in spyj.
    connect(tdzl, &QLineEdit::textEdited, this, [this] { spdj->setText(numText(pos::priceOfRate(num(spyj), num(tdzl)))); });
    connect(spdj, &QLineEdit::textEdited, this, [this] { tdzl->setText(numText(pos::rateOfPrice(num(spyj), num(spdj)))); });
    connect(xsl, &QLineEdit::textEdited, this, [this] {
        // A negative quantity typed is replaced by 1.
        if (num(xsl) < 0) xsl->setText(QStringLiteral("1"));
    });
    // Enter in the new quantity confirms the panel, like the save button.
    connect(xsl, &QLineEdit::returnPressed, this, &TF_PosMainForm::btnSaveClick);
}

TF_PosMainForm::~TF_PosMainForm()
{
    if (F_PosMainForm == this) F_PosMainForm = nullptr;
}

void TF_PosMainForm::buildPopup()
{
    PopupMenu_Set = new QMenu(this);
    PopupMenu_Set->setObjectName(QStringLiteral("PopupMenu_Set"));
    // Adds a named menu action that runs the given function when triggered; names are used by
    // aboutToShow below.
    auto item = [this](const char *name, const QString &text, std::function<void()> run) {
        QAction *a = PopupMenu_Set->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [run] { run(); });
        return a;
    };
    item("N_Font", QStringLiteral("商品列表字体设置(&L)"), [this] {
        QFontDialog dlg(cxGrid2->font(), this);
        // A cancelled font dialog changes nothing. Only the point size is kept: it is stored
        // through saveFontSize and applied to the grid's own font.
        if (Modal::run(&dlg) != QDialog::Accepted) return;
        const int size = dlg.selectedFont().pointSize();
        pos::saveFontSize(size);
        QFont f = cxGrid2->font();
        f.setPointSize(size);
        cxGrid2->setFont(f);
    });
    item("N_Syymx", QStringLiteral("打印当前收银员明细(&M)"), [this] { runPopupForm(QStringLiteral("TF_Posxs_Syymx")); });
    item("N_Key", QStringLiteral("快捷键设置(&N)"), [this] {
        TF_PosKey dlg(this);
        dlg.showModal();
        // The legend is redrawn only after "确定", but the key codes are reloaded either way,
        // because each key is stored as soon as it is pressed.
        if (dlg.refreshLegend()) loadKey();
        m_keys = pos::loadKeys();
    });
    item("N_PrinSet", QStringLiteral("打印设置(&O)"), [this] {
        TF_PosPrinSet dlg(true, this);
        dlg.showModal();
    });
    item("N_Pwd", QStringLiteral("修改密码(&P)"), [this] { openForm(QStringLiteral("TF_PwdModi"), this); });
    item("N_Dyxp", QStringLiteral("补打小票(&Q)"), [this] {
        TF_Posxs_Dyxp dlg(this);
        dlg.showModal();
    });
    item("N_Jg", QStringLiteral("挂账查询(&R)"), [this] { posJG(); });
    item("N_Dhzp", QStringLiteral("兑换赠品(&S)"), [this] {
        // A redemption spends points, never the stored value: the card balance
        // of the member on the bill stays usable.
        runPopupForm(QStringLiteral("TF_Dhzp"), QString());
        if (!hy_bh->text().isEmpty()) {
            // After a redemption the shown points are read again for the member on the bill, found
            // by card number.
            const QString hySn = queryScalar(QStringLiteral("select hy_sn from jxc_hyxx where hy_bh=?"), {hy_bh->text()});
            if (!hySn.isEmpty()) hy_jf->setText(numText(pos::memberPanel(hySn).points));
        }
    });
    item("N_Hy", QStringLiteral("增加会员(&T)"), [this] {
        // A non-empty result from the add form means a member was added.
        if (!openForm(QStringLiteral("TF_Hygl_Add"), this).toString().isEmpty()) Msg::info(QStringLiteral("会员添加成功！"));
    });
    item("N_Cz", QStringLiteral("会员充值(&U)"), [this] {
        // A top-up needs the member on the bill, found by the card number shown.
        if (hy_bh->text().isEmpty()) {
            Msg::info(QStringLiteral("请先选中会员，然后才能充值！"));
            return;
        }
        const QString hySn = queryScalar(QStringLiteral("select hy_sn from jxc_hyxx where hy_bh=?"), {hy_bh->text()});
        if (!openForm(QStringLiteral("TF_Hyxf"), this, hySn).toBool()) return;
        // pickMode is refreshed with the new card balance so the next payment offers it.
        pickMode = numText(pos::cardBalance(hySn));
        hy_zhye->setText(pickMode);
        Msg::info(QStringLiteral("会员充值成功！"));
    });
    const struct {
        const char *name;
        QString text, caption, form;
    } auths[] = {{"N_Rk", QStringLiteral("入款(&V)"), QStringLiteral("入款-柜长授权"), QStringLiteral("TF_Posxs_Rk")},
                 {"N_Ck", QStringLiteral("出款(&W)"), QStringLiteral("出款-柜长授权"), QStringLiteral("TF_Posxs_Ck")},
                 {"N_Th", QStringLiteral("顾客退货(&X)"), QStringLiteral("退货-柜长授权"), QStringLiteral("TF_Posxs_Th")}};
    for (const auto &a : auths) {
        // The strings are copied out so each lambda owns its caption and form name.
        const QString caption = a.caption, form = a.form;
        item(a.name, a.text, [this, caption, form] {
            QString name, role;
            // Each of these needs an authorisation first; the authoriser's name and role go to the
            // form.
            if (!authorise(caption, &name, &role)) return;
            QVariantMap arg;
            arg[QStringLiteral("authName")] = name;
            arg[QStringLiteral("authRole")] = role;
            runPopupForm(form, arg);
        });
    }
    item("N_Hb", QStringLiteral("换班(&Y)"), [this] {
        // A shift change is refused while the bill has lines.
        if (hasLines()) {
            Msg::info(QStringLiteral("系统处于销售状态，不能换班！"));
            return;
        }
        // The handover form gets the current shift start. On success the next shift starts now,
        // and m_closeAsked lets the close skip the exit questions.
        if (openForm(QStringLiteral("TF_Posxs_Hb"), this, posShiftStart).toBool()) {
            posShiftStart = sysNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            m_closeAsked = true;
            reject();
        }
    });
    item("N_Exit", QStringLiteral("退出(&Z)"), [this] {
        if (tryClose()) reject();
    });
    connect(PopupMenu_Set, &QMenu::aboutToShow, this, [this] {
        // The forms of later steps stay disabled until they are registered.
        for (QAction *a : PopupMenu_Set->actions()) {
            static const QHash<QString, QString> forms = {
                {QStringLiteral("N_Syymx"), QStringLiteral("TF_Posxs_Syymx")}, {QStringLiteral("N_Dhzp"), QStringLiteral("TF_Dhzp")},
                {QStringLiteral("N_Rk"), QStringLiteral("TF_Posxs_Rk")},     {QStringLiteral("N_Ck"), QStringLiteral("TF_Posxs_Ck")},
                {QStringLiteral("N_Th"), QStringLiteral("TF_Posxs_Th")},     {QStringLiteral("N_Hb"), QStringLiteral("TF_Posxs_Hb")}};
            const auto it = forms.constFind(a->objectName());
            if (it != forms.constEnd()) a->setEnabled(formRegistered(it.value()));
        }
    });
    // Emitted once here so the actions start in the right state before the menu is first shown.
    emit PopupMenu_Set->aboutToShow();
}

void TF_PosMainForm::runPopupForm(const QString &form, const QVariant &arg)
{
    // An unregistered form is silently not opened.
    if (!formRegistered(form)) return;
    openForm(form, this, arg);
}

bool TF_PosMainForm::authorise(const QString &caption, QString *name, QString *role)
{
    TF_Posxs_Login dlg(caption, this);
    dlg.showModal();
    if (name) *name = dlg.authName();
    if (role) *role = dlg.authRole();
    // Name and role are written whatever the outcome; success means a non-empty authoriser name.
    return !dlg.authName().isEmpty();
}

// The bill is in progress exactly when Q_Posxs holds rows.
bool TF_PosMainForm::hasLines() const { return dmSet(QStringLiteral("Q_Posxs")).recordCount() > 0; }

// Snapshot of the bill number, warehouse key, member card and member discount shown, as passed to
// the pos helpers.
pos::Till TF_PosMainForm::till() const
{
    pos::Till t;
    t.djh = gldjh->text();
    t.ckSn = comCk->currentKey();
    t.cardNo = hy_bh->text();
    t.hlZk = hl_zk->text();
    return t;
}

void TF_PosMainForm::FormShow()
{
    // A failure told in an earlier opening is no news: a device that still
    // fails tells again at its next write.
    m_deviceFailures.clear();
    RzStatusPane_Msg->clear();
    // The handler can outlive the form; QPointer makes a late report do nothing.
    QPointer<TF_PosMainForm> self(this);
    pos::setDeviceStatusHandler([self](const QString &device, const QString &failure) {
        if (!self) return;
        self->m_deviceFailures.told(device, failure);
        // The status line shows all failures told since this opening.
        self->RzStatusPane_Msg->setText(self->m_deviceFailures.line());
    });
}

void TF_PosMainForm::FormActivate()
{
    if (!hasRight(QStringLiteral("xsgl"), 21)) {
        Msg::info(QStringLiteral("您没有使用POS系统的权限，系统将退出！"));
        // The return guards against a handler that does not end the process.
        exitHandler()();
        return;
    }
    loadSysParams();
    ensureYhspKcsp(QDate::currentDate().toString(QStringLiteral("yyyy-MM")));
    chkZdzk->setChecked(false);
    loadKey();
    RzStatusPane_Soft->setText(brandName + QStringLiteral("软件"));
    // The shift for this operator is worked out afresh at each activation.
    posShiftStart = pos::shiftStart(adminName);
    compName->setText(companyJc);
    setWindowTitle(brandName + productTitle + QLatin1Char(' ') + productVersion);
    member::clearExpiredTjsp();
    member::clearPosGd();
    m_dev = pos::loadDeviceSettings();
    m_pole.setup(m_dev.kxjk, sysParams.displayBaud);
    fillAdminCombo(*comShr, QString());
    // The first entry becomes the default checker.
    if (comShr->count() > 0) comShr->setCurrentIndex(0);
    // The bill this till left open (stopped mid-bill, or after a recall)
    // comes back whatever its number, with its member.
    const pos::OpenBill open = pos::openBill();
    // The member is cleared before setInitValue, which keeps the member when it is given a bill
    // number.
    clearMember();
    setInitValue(open.djh);
    if (!open.hySn.isEmpty()) {
        showMember(pos::memberPanel(open.hySn), pos::cardBalance(open.hySn));
        // Shown after setInitValue, which hides the member panel.
        showMemberPanel(true);
    }
    const bool barcode = isTrue(csBarcode);
    // The ID-card and prescription columns show only when csBarcode is set.
    cxGrid2->setColumnVisible(QStringLiteral("ls_cardno"), barcode);
    cxGrid2->setColumnVisible(QStringLiteral("t_cfhm"), barcode);
    // The amount and quantity formats of the account set, as on every grid.
    NumberFormat je, jeFoot, sl, slFoot;
    setJeColumnFormat(je);
    setJeFooterFormat(jeFoot);
    setSlColumnFormat(sl);
    setSlFooterFormat(slFoot);
    for (const char *f : {"ls_dj", "ls_dhdj", "ls_zje"}) applyColumnFormat(*cxGrid2->column(QLatin1String(f)), je);
    applyFooterFormat(*cxGrid2->column(QStringLiteral("ls_zje")), jeFoot);
    applyColumnFormat(*cxGrid2->column(QStringLiteral("ls_sl")), sl);
    applyFooterFormat(*cxGrid2->column(QStringLiteral("ls_sl")), slFoot);
    applyColumnFormat(*cxGrid1->column(QStringLiteral("g_sj")), je);
    // Both grids are told again because the formats above changed their columns.
    cxGrid2->columnsChanged();
    cxGrid1->columnsChanged();
    // Rate and discounted-price columns show only when csPosdj is set.
    cxGrid2->setColumnVisible(QStringLiteral("ls_dzl"), isTrue(csPosdj));
    cxGrid2->setColumnVisible(QStringLiteral("ls_dhdj"), isTrue(csPosdj));
    // Columns auto-fit only when the form is at least 1100 pixels wide.
    cxGrid2->setAutoColumnWidth(width() >= 1100);
}

void TF_PosMainForm::loadKey()
{
    m_keys = pos::loadKeys();
    fk->setText(posKeyName(QStringLiteral("付款结账")));
    xgzk->setText(posKeyName(QStringLiteral("修改折扣")));
    xgsl->setText(posKeyName(QStringLiteral("修改数量")));
    sc->setText(posKeyName(QStringLiteral("删除当前")));
    qq->setText(posKeyName(QStringLiteral("删除全部")));
    xzhy->setText(posKeyName(QStringLiteral("选择会员")));
    qx->setText(posKeyName(QStringLiteral("打开钱箱")));
    gd->setText(posKeyName(QStringLiteral("挂单")));
    jg->setText(posKeyName(QStringLiteral("解挂")));
    lockit->setText(posKeyName(QStringLiteral("锁定屏幕")));
    swzp->setText(posKeyName(QStringLiteral("设为赠品")));
}

void TF_PosMainForm::clearMember()
{
    pickMode.clear();
    m_level.clear();
    for (QLabel *l : {hy_bh, hy_name, hy_jf, hl_name, hl_zk, hy_zhye}) l->clear();
}

void TF_PosMainForm::showMemberPanel(bool on)
{
    RzPanel_Bottom->show();
    RzPanel_Bottom1->setVisible(on);
    RzPanel_Bottom2->setVisible(!on);
}

void TF_PosMainForm::setInitValue(const QString &djh)
{
    // False until the combos and the grid are ready; an early return below leaves it false.
    m_billReady = false;
    // Answers belong to the bill they were given on.
    if (djh.isEmpty() || djh != gldjh->text()) m_expiredAnswered.clear();
    m_pole.show(pos::tillMoney(0));
    pickMode.clear();
    if (djh.isEmpty()) {
        // An empty number starts a new bill and drops any member.
        gldjh->setText(pos::newBillNo());
        clearMember();
    } else {
        gldjh->setText(djh);
    }
    hjje->setText(pos::tillMoney(0));
    showMemberPanel(false);
    const QString size = queryScalar(QStringLiteral("select font_size from jxc_posfont limit 1"));
    QFont f = cxGrid2->font();
    // Font size from jxc_posfont: none stored gives 14, otherwise at least 6; for example "4"
    // gives 6.
    f.setPointSize(size.isEmpty() ? 14 : std::max(6, size.toInt()));
    cxGrid2->setFont(f);
    pos_Status->setText(QStringLiteral("待销售状态"));
    pos_Name->setText(adminName);
    RzPanel_Goods->hide();
    // The chosen salesperson is remembered so the refill can select them again; otherwise the
    // first is taken.
    const QString user = comUser->currentText();
    fillUserCombo(*comUser, QStringLiteral("u_xs"), QString());
    if (!comUser->selectText(user)) {
        if (comUser->count() == 0) {
            Msg::info(QStringLiteral("请添加营业员信息！"));
            // Without salespeople the setup stops here, with the grid not reopened.
            return;
        }
        comUser->setCurrentIndex(0);
    }
    comCk->clear();
    // The same warehouse binding as the takings reports: everything unless csCgyh is "1" for a
    // non-admin role.
    const ResultSet ck =
        (csCgyh != QLatin1String("1") || roleSn == kAdminRole)
            ? openSelect(QStringLiteral("select ck_name,ck_sn,ck_pos from jxc_ckxx order by id"))
            : openSelect(QStringLiteral("select ck_name,ck_sn,ck_pos from jxc_ckxx where instr(ifnull(ck_asn,''),?)>0 "
                                        "order by id"),
                         {adminSn});
    for (int r = 0; r < ck.rowCount(); ++r) comCk->addKeyed(ck.text(r, 0), ck.text(r, 1));
    if (comCk->count() == 0) {
        Msg::info(QStringLiteral("请添加仓库信息！"));
        return;
    }
    const QString posCk = queryScalar(QStringLiteral("select ck_name from jxc_ckxx where ck_pos<>0 limit 1"));
    // The warehouse marked ck_pos is preferred; otherwise, or if it is not in the list, the first
    // one.
    if (posCk.isEmpty() || !comCk->selectText(posCk)) comCk->setCurrentIndex(0);
    comCk->setEnabled(true);
    loadKey();
    m_billReady = true;
    openGridViewData();
    // Lines already under the number (left by a till that stopped mid-bill,
    // or a recalled bill) are the open bill: shown with their total.
    if (hasLines()) updateBottomHjje();
    tbh->setFocus();
}

void TF_PosMainForm::openGridViewData()
{
    // The grid shows the lines of this number for this operator and till owner.
    dmSet(QStringLiteral("Q_Posxs")).open(pos::billGridSql(), {gldjh->text(), adminName, tillOwner()});
}

void TF_PosMainForm::updateBottomHjje()
{
    // The total comes as text and reads as 0 when it does not parse.
    const QString total = pos::billTotal(gldjh->text());
    hjje->setText(pos::tillMoney(strToFloatDef(total, 0)));
    const bool lines = hasLines();
    pos_Status->setText(lines ? QStringLiteral("销售状态") : QStringLiteral("待销售状态"));
    // The warehouse is locked while the bill has lines.
    comCk->setEnabled(!lines);
    m_pole.show(pos::tillMoney(strToFloatDef(total, 0)));
}

void TF_PosMainForm::updateBottomJe()
{
    // Updates only the total shown; status, warehouse lock and pole display stay as they are.
    hjje->setText(pos::tillMoney(strToFloatDef(pos::plainTotal(gldjh->text()), 0)));
}

void TF_PosMainForm::afterChange(qint64 locateId)
{
    openGridViewData();
    Dataset &q = dmSet(QStringLiteral("Q_Posxs"));
    // The given line becomes current if found; otherwise, or with a negative id, the last line.
    if (locateId < 0 || !q.locateId(locateId)) q.last();
    updateBottomHjje();
    tbh->setFocus();
}

void TF_PosMainForm::setFilterGoods(const QString &key)
{
    tbh->clear();
    // Without a chosen warehouse no lookup runs; the scan box is already cleared.
    if (comCk->count() == 0 || comCk->currentKey().isEmpty()) {
        Msg::info(QStringLiteral("请添加仓库信息！"));
        return;
    }
    m_lookup = pos::lookupGoods(key, comCk->currentKey());
    if (m_lookup.rows.isEmpty()) {
        Msg::info(pos::kNothingFound);
        return;
    }
    // A match that sells at once skips the picker: with Q_PosGoods closed and the panel hidden,
    // selectGoods takes row 0 of m_lookup.
    if (m_lookup.sellAtOnce()) {
        Dataset &g = dmSet(QStringLiteral("Q_PosGoods"));
        g.close();
        selectGoods();
        return;
    }
    // Several matches: the cashier picks one.
    Dataset &g = dmSet(QStringLiteral("Q_PosGoods"));
    g.open(m_lookup.sql, m_lookup.params);
    // The rows are replaced with the dataset's result, so the picker's recNo indexes m_lookup.rows
    // directly.
    m_lookup.rows = g.result();
    RzPanel_Goods->show();
    g.first();
    cxGrid1->view()->setFocus();
}

void TF_PosMainForm::selectGoods()
{
    int r = 0;
    // The picked row when the picker is shown, else row 0; a negative recNo reads as 0.
    if (RzPanel_Goods->isVisible()) r = std::max(0, dmSet(QStringLiteral("Q_PosGoods")).recNo());
    // An index past the rows adds nothing.
    if (r >= m_lookup.rows.rowCount()) return;
    pos::Till t = till();
    // A row sold at once takes the first-expiring batch that still holds
    // the goods; a row picked from the list is the batch picked.
    const bool propose = !RzPanel_Goods->isVisible();
    const QString gSn = m_lookup.rows.text(r, "g_sn");
    QSet<QString> expired;
    for (const BatchShare &b : pos::scanShares(t, m_lookup.rows, r, propose))
        if (pos::batchExpired(b.ph, b.yxq)) expired.insert(productBatchKey(gSn, b));
    if (!expired.isEmpty()) {
        // With refuseExpiredSale set, an expired batch blocks the line with no question.
        if (sysParams.refuseExpiredSale) {
            Msg::info(pos::kExpiredRefused);
            return;
        }
        if (!Msg::yesNo(pos::kExpiredAsk)) return;
        // Asked once on the bill: the payment takes these batches unasked.
        m_expiredAnswered += expired;
    }
    // addLine may set the bill number in t, which is then shown.
    const qint64 id = pos::addLine(t, m_lookup.rows, r, propose);
    gldjh->setText(t.djh);
    RzPanel_Goods->hide();
    comCk->setEnabled(false);
    afterChange(id);
}

void TF_PosMainForm::posYxsp(const QString &mode)
{
    Dataset &q = dmSet(QStringLiteral("Q_Posxs"));
    // With no current line, the last line is edited.
    if (q.recNo() < 0) q.last();
    m_panelMode = mode;
    g_name->setText(q.text(QStringLiteral("g_name")));
    tdzl->setText(q.text(QStringLiteral("ls_dzl")));
    spyj->setText(q.text(QStringLiteral("ls_dj")));
    spdj->setText(q.text(QStringLiteral("ls_dhdj")));
    ls_sl->setText(q.text(QStringLiteral("ls_sl")));
    xsl->setText(q.text(QStringLiteral("ls_sl")));
    chkDj->setChecked(false);
    chkZdzk->setChecked(false);
    RzPanel_Spsl->show();
    // Mode "2" edits the discount and price; mode "1" only the quantity.
    const bool discount = mode == QLatin1String("2");
    for (QWidget *w : {static_cast<QWidget *>(spdj), static_cast<QWidget *>(chkDj), static_cast<QWidget *>(chkZdzk),
                       static_cast<QWidget *>(tdzl)})
        w->setEnabled(discount);
    xsl->setEnabled(true);
    QLineEdit *focus = discount ? tdzl : xsl;
    focus->setFocus();
    focus->selectAll();
}

void TF_PosMainForm::btnSaveClick()
{
    Dataset &q = dmSet(QStringLiteral("Q_Posxs"));
    // Nothing to save without a current line.
    if (q.recNo() < 0) return;
    pos::PanelInput in;
    in.id = q.value(QStringLiteral("id")).toLongLong();
    in.gSn = q.text(QStringLiteral("g_sn"));
    in.ckSn = comCk->currentKey();
    in.spyj = num(spyj);
    in.spdj = num(spdj);
    in.tdzl = num(tdzl);
    // The box's text by the one reading of a typed quantity.
    if (const QString r = typedQtyRefusal(xsl->text(), &in.xsl, pos::kPanelQtyNotAbove0); !r.isEmpty()) {
        Msg::info(r);
        xsl->setFocus();
        xsl->selectAll();
        return;
    }
    // The checkboxes count only when enabled, that is in discount mode.
    in.wholeBill = chkZdzk->isEnabled() && chkZdzk->isChecked();
    in.keepPrice = chkDj->isEnabled() && chkDj->isChecked();
    const pos::Till t = till();
    in.cardNo = t.cardNo;
    in.hlZk = t.hlZk;
    Msg::BoxPrompter ask;
    bool declined = false;
    // A refusal is shown and the panel stays open; if a question was declined the panel also stays
    // open, with nothing said.
    const QString refusal = pos::confirmPanel(gldjh->text(), in, &ask, &declined, &m_expiredAnswered);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (declined) return;
    RzPanel_Spsl->hide();
    m_panelMode.clear();
    afterChange(in.id);
}

void TF_PosMainForm::btnExitClick()
{
    RzPanel_Spsl->hide();
    m_panelMode.clear();
    // Puts back the full total, status and pole display after updateBottomJe.
    updateBottomHjje();
    tbh->setFocus();
}

void TF_PosMainForm::setZp()
{
    Dataset &q = dmSet(QStringLiteral("Q_Posxs"));
    // Nothing to change without a current line.
    if (q.recNo() < 0) return;
    const qint64 id = q.value(QStringLiteral("id")).toLongLong();
    pos::makeGift(id);
    afterChange(id);
}

void TF_PosMainForm::delCurrRec()
{
    tbh->clear();
    Dataset &q = dmSet(QStringLiteral("Q_Posxs"));
    if (q.recNo() < 0) return;
    pos::deleteLine(q.value(QStringLiteral("id")).toLongLong());
    // Answers are kept only for batches still on the bill's lines.
    m_expiredAnswered = pos::answersOfLines(gldjh->text(), m_expiredAnswered);
    afterChange();
}

void TF_PosMainForm::delAllRec()
{
    tbh->clear();
    if (!Msg::yesNo(QStringLiteral("您确定要删除所有信息吗！"))) return;
    pos::deleteAll(gldjh->text());
    m_expiredAnswered = pos::answersOfLines(gldjh->text(), m_expiredAnswered);
    afterChange();
}

void TF_PosMainForm::btnCloseClick()
{
    if (hasLines()) {
        Msg::info(QStringLiteral("正在销售商品，不能隐藏会员信息！"));
        return;
    }
    clearMember();
    showMemberPanel(false);
}

void TF_PosMainForm::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // While the panel is open its own keys apply and no till function key runs.
    if (RzPanel_Spsl->isVisible()) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With focus in the quantity box the key is left to its returnPressed, which saves.
            if (focusWidget() == xsl) break; // Enter in the new quantity confirms
            focusNextChild();
            key = 0;
            return;
        case Qt::Key_Escape:
            btnExitClick();
            key = 0;
            return;
        case Qt::Key_F7:
            if (chkDj->isEnabled()) chkDj->toggle();
            key = 0;
            return;
        case Qt::Key_F8:
            if (chkZdzk->isEnabled()) chkZdzk->toggle();
            key = 0;
            return;
        case Qt::Key_F5:
            btnSaveClick();
            key = 0;
            return;
        default:
            return;
        }
        return;
    }
    // Enter in the picker, outside the scan box, sells the highlighted row.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && RzPanel_Goods->isVisible() && focusWidget() != tbh) {
        key = 0;
        selectGoods();
        return;
    }
    if (key == Qt::Key_Escape) {
        key = 0;
        // Escape asks to leave the till.
        if (tryClose()) reject();
        return;
    }
    if (key == Qt::Key_F1) {
        key = 0;
        // F1 hides the bottom panel while the legend shows and shows it when hidden; with the
        // member panel up it does nothing.
        if (RzPanel_Bottom->isVisible() && RzPanel_Bottom2->isVisible())
            RzPanel_Bottom->hide();
        else if (!RzPanel_Bottom->isVisible())
            RzPanel_Bottom->show();
        return;
    }
    const int code = pos::codeOfQtKey(key);
    if (code == 0) return;
    const pos::KeyCodes &k = m_keys;
    bool used = false;
    // Marks the key used and clears the scan box. Every function set to this code runs, in the
    // order below.
    auto match = [&](int c) {
        if (c != code) return false;
        used = true;
        tbh->clear();
        return true;
    };
    const bool lines = hasLines();
    if (match(k.sc) && lines) delCurrRec();
    if (match(k.qq) && lines) delAllRec();
    if (match(k.gd) && lines) posGD();
    if (match(k.jg)) posJG();
    if (match(k.xgsl) && lines) {
        posYxsp(QStringLiteral("1"));
        updateBottomJe();
    }
    if (match(k.xgzk) && lines) {
        // Changing the price needs a supervisor's authorisation unless csPosdj is set.
        if (isTrue(csPosdj) || authorise(QStringLiteral("修改售价-柜长授权"))) {
            posYxsp(QStringLiteral("2"));
            updateBottomJe();
        }
    }
    if (match(k.xzhy)) posHy();
    // hasLines is asked again because an earlier handler may have changed the bill.
    if ((match(k.fk) || match(pos::KeyCodes::fk2)) && hasLines()) checkout();
    if (match(k.sj)) suoJi();
    if (match(k.qx)) openQx();
    // The key is consumed with no action.
    match(k.zyfs);
    if (match(k.swzp) && hasLines()) setZp();
    // Unmatched keys reach the focused widget.
    if (used) key = 0;
}

bool TF_PosMainForm::posFk()
{
    const QString djh = gldjh->text();
    const QString ckSn = comCk->currentKey();
    Msg::BoxPrompter ask;
    // The payment allocates the proposed batches again: the check and the
    // expiry question are on the batches it will take (a batch answered on
    // this bill is not asked about again).
    try {
        // The stock check may throw a Refusal, shown here as a failed payment.
        if (!saleStockAllows(djh, ckSn, ask, &m_expiredAnswered)) return false;
    } catch (const Refusal &r) {
        Msg::refused(r);
        return false;
    }
    const QString low = pos::belowCostLine(djh);
    // A line below cost needs the cashier's yes to go on.
    if (!low.isEmpty() && !Msg::yesNo(pos::belowCostQuestion(low))) return false;
    // With dkqx set, the drawer opens before the payment dialog.
    if (m_dev.dkqx) openQx();
    TF_Posxs_Fk::Context c;
    // What the bill's lines come to as it is asked, whatever the total shown.
    c.due = pos::billDue(djh);
    // With no member the balance offered is "0".
    c.balance = pickMode.isEmpty() ? QStringLiteral("0") : pickMode;
    c.sale.djh = djh;
    c.sale.ckSn = ckSn;
    c.sale.uSn = comUser->currentKey();
    c.sale.checker = comShr->currentText();
    c.sale.cardNo = hy_bh->text();
    // The dialog starts from the answers already given, so a batch answered on this bill is not
    // asked about again.
    c.sale.expiredAnswered = m_expiredAnswered;
    TF_Posxs_Fk dlg(c, this);
    dlg.showModal();
    // A payment refused or cancelled after the dialog's question is not asked twice.
    m_expiredAnswered += dlg.expiredAnswered();
    if (!dlg.posted()) return false;
    // Runs only when the sale was posted.
    afterPayment(dlg.result(), dlg.paidAmount(), dlg.printReceipt(), dlg.copies());
    return true;
}

bool TF_PosMainForm::checkout()
{
    // A second checkout while one runs does nothing.
    if (m_posPaying) return false;
    // Released on every way out, an exception included.
    m_posPaying = true;
    const auto release = qScopeGuard([this] { m_posPaying = false; });
    try {
        return posFk();
    } catch (const Refusal &r) {
        Msg::refused(r);
    } catch (const std::exception &e) {
        Msg::warning(QString::fromUtf8(e.what()));
    }
    return false;
}

void TF_PosMainForm::afterPayment(const pos::Posted &done, double amount, bool print, int copies)
{
    // The sale is on the books: from here nothing may stop the till or touch
    // the sale. The member's message is on record before anything else runs.
    pos::sendSaleSms(done.djh, done.hySn, amount);
    QString problem;
    if (print) {
        try {
            Report rep;
            // A print failure is kept and reported after the till is reset, never thrown.
            printPosXp(rep, done.djh, copies);
        } catch (const std::exception &e) {
            problem = QString::fromUtf8(e.what());
        }
    }
    try {
        setInitValue(QString());
    } catch (const std::exception &e) {
        // The next bill could not be started: the paid number leaves the till all the same.
        gldjh->clear();
        // Only the first problem is reported.
        if (problem.isEmpty()) problem = QString::fromUtf8(e.what());
    }
    if (!problem.isEmpty()) Msg::warning(problem);
}

void TF_PosMainForm::showMember(const pos::MemberPanel &m, double balance)
{
    hy_bh->setText(m.cardNo);
    hy_name->setText(m.name);
    hy_jf->setText(numText(m.points));
    hl_name->setText(m.levelName);
    hl_zk->setText(m.hlZk);
    hy_zhye->setText(numText(balance));
    pickMode = numText(balance);
    m_level = m.level;
}

void TF_PosMainForm::posHy()
{
    // The old balance is kept so a cancel can restore it.
    const QString before = pickMode;
    pickMode.clear();
    TF_Posxs_SeleHy dlg(this);
    dlg.showModal();
    if (dlg.choice() == TF_Posxs_SeleHy::Choice::Cancelled) {
        // Cancelling leaves the bill as it was.
        pickMode = before;
    } else {
        if (dlg.choice() == TF_Posxs_SeleHy::Choice::Member) {
            const pos::MemberFound &f = dlg.member();
            pos::MemberPanel m;
            m.cardNo = f.cardNo;
            m.name = f.name;
            m.levelName = f.levelName;
            m.hlZk = f.hlZk;
            m.level = f.level;
            m.points = f.points;
            showMember(m, f.balance);
        } else {
            // Choosing no member clears the member.
            clearMember();
        }
        // The bill is repriced for the new member level, or none.
        pos::repriceBill(till(), m_level);
    }
    // The member panel shows while a balance is held.
    showMemberPanel(!pickMode.isEmpty());
    afterChange();
}

void TF_PosMainForm::posGD()
{
    try {
        pos::holdBill(gldjh->text(), hy_bh->text(), hjje->text(), comUser->currentKey(), comCk->currentKey());
    } catch (const Refusal &r) {
        Msg::refused(r);
        // A refused hold still starts a fresh bill.
        setInitValue(QString());
        return;
    }
    // The grid is reloaded before the message so the held lines vanish.
    openGridViewData();
    Msg::info(QStringLiteral("挂单成功！"));
    setInitValue(QString());
}

void TF_PosMainForm::posJG()
{
    if (hasLines()) {
        // Recalling is refused while the bill has lines.
        Msg::info(QStringLiteral("系统处于销售状态，不能解挂?"));
        return;
    }
    TF_Posxs_Jg dlg(this);
    dlg.showModal();
    if (!dlg.recalled().isEmpty()) {
        try {
            // The recalled bill's member sn comes back, empty when it had none.
            const QString hySn = pos::recallBill(dlg.recalled());
            setInitValue(dlg.recalled());
            // The recalled bill keeps its own member, or none: a member chosen on
            // the empty till is not its customer.
            clearMember();
            if (!hySn.isEmpty()) showMember(pos::memberPanel(hySn), pos::cardBalance(hySn));
        } catch (const Refusal &r) {
            Msg::refused(r);
        }
    }
    // The grid and total are refreshed whether or not a bill was recalled.
    openGridViewData();
    updateBottomHjje();
    showMemberPanel(!pickMode.isEmpty());
}

void TF_PosMainForm::suoJi()
{
    TF_Xtsd dlg(this);
    dlg.showModal();
}

void TF_PosMainForm::openQx() { pos::kickDrawer(m_dev.qxjk); }

bool TF_PosMainForm::tryClose()
{
    if (hasLines()) {
        const Msg::Answer a = Msg::yesNoCancel(QStringLiteral("所选商品还未保存，是否保存？"));
        if (a == Msg::Answer::Cancel) return false;
        // Yes tries to check out; a failed or cancelled checkout keeps the till open.
        if (a == Msg::Answer::Yes) {
            // A checkout that does not complete keeps the till open with its lines.
            if (!checkout()) return false;
        } else {
            // No deletes the lines.
            pos::deleteAll(gldjh->text());
        }
    }
    if (!Msg::yesNo(QStringLiteral("是否要退出POS系统？"))) return false;
    try {
        // Errors while leaving are swallowed; the close goes on.
        pos::deleteAll(gldjh->text());
        clearMember();
        dmSet(QStringLiteral("Q_Posxs")).close();
        dmSet(QStringLiteral("Q_PosGoods")).close();
        writeLog(QStringLiteral("退出POS系统"));
    } catch (const std::exception &) {
        // leaving the till never fails on the database
    }
    // Set so closeEvent does not ask again.
    m_closeAsked = true;
    return true;
}

void TF_PosMainForm::closeEvent(QCloseEvent *e)
{
    // A close already agreed, or a tryClose that agrees, goes through; otherwise the close is
    // ignored.
    if (m_closeAsked || tryClose()) {
        HvForm::closeEvent(e);
        return;
    }
    e->ignore();
}

void TF_PosMainForm::FormClose()
{
    // Reset so the next opening asks again.
    m_closeAsked = false;
    m_pole.close();
    RzPanel_Spsl->hide();
}
