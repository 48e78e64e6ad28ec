/*
 * Dialog for redeeming member points for gifts. Lines are kept in jxc_dhzp under the window's own
 * redemption number, and the members:: calls add, delete, change, confirm or drop them. start()
 * takes a fresh number and restores any unsaved lines with their member and warehouse. A member is
 * chosen by card or phone, or the buyer is marked as a walk-in. Gifts are then picked from the
 * chosen warehouse's stock and, after quantity changes, confirmed with btnOkClick. Closing with
 * unsaved lines asks whether to save them, drop them or stay.
 */
#include "members/tf_dhzp.h"
#include "base/numbers.h"
#include "base/refusal.h"
#include "base/sql_conn.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/login_state.h"
#include "members/gift_redemption.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/query_form/query_form.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TF_Dhzp::TF_Dhzp(const QString &cardNo, QWidget *parent)
    : HvForm(parent), m_cardNo(cardNo), m_lines(new Dataset({}, this)), m_gifts(new Dataset({}, this))
{
    setObjectName(QStringLiteral("F_Dhzp"));
    setWindowTitle(QStringLiteral("兑换赠品"));
    resize(820, 560);
    auto *lay = new QVBoxLayout(this);
    auto *head = new QGridLayout;
    auto caption = [this](const QString &t) { return new QLabel(t, this); };
    ldjh = labelNamed(this, "ldjh");
    head->addWidget(caption(QStringLiteral("兑换单号：")), 0, 0);
    head->addWidget(ldjh, 0, 1);
    thybh = lineEdit(this, "thybh");
    thybh->setMaxLength(32);
    // dropTypedChars is applied to the card field (kept to 32 characters).
    dropTypedChars(thybh);
    head->addWidget(caption(QStringLiteral("会员卡号或电话(F6)：")), 0, 2);
    head->addWidget(thybh, 0, 3);
    chkPtgk = new QCheckBox(QStringLiteral("普通顾客(F7)"), this);
    chkPtgk->setObjectName(QStringLiteral("chkPtgk"));
    head->addWidget(chkPtgk, 0, 4);
    lhysn = labelNamed(this, "lhysn");
    lhyname = labelNamed(this, "lhyname");
    lhljb = labelNamed(this, "lhljb");
    lhyjf = labelNamed(this, "lhyjf");
    head->addWidget(caption(QStringLiteral("会员编号：")), 1, 0);
    head->addWidget(lhysn, 1, 1);
    head->addWidget(caption(QStringLiteral("会员名称：")), 1, 2);
    head->addWidget(lhyname, 1, 3);
    head->addWidget(caption(QStringLiteral("会员级别：")), 2, 0);
    head->addWidget(lhljb, 2, 1);
    head->addWidget(caption(QStringLiteral("会员积分：")), 2, 2);
    head->addWidget(lhyjf, 2, 3);
    lblLimit = labelNamed(this, "lblLimit");
    lblLimit->setStyleSheet(QStringLiteral("color: red"));
    head->addWidget(lblLimit, 3, 0, 1, 5);
    tzpname = lineEdit(this, "tzpname");
    head->addWidget(caption(QStringLiteral("赠品名称(F2)：")), 4, 0);
    auto *zpRow = new QHBoxLayout;
    zpRow->addWidget(tzpname, 1);
    btnZp = addButton(this, zpRow, "btnZp", QStringLiteral("..."));
    head->addLayout(zpRow, 4, 1, 1, 2);
    comCk = keyedCombo(this, "comCk");
    head->addWidget(caption(QStringLiteral("选择仓库：")), 4, 3);
    head->addWidget(comCk, 4, 4);
    lay->addLayout(head);

    zpPanel = new QWidget(this);
    zpPanel->setObjectName(QStringLiteral("zpPanel"));
    auto *zl = new QVBoxLayout(zpPanel);
    gridZp = new DataGrid(zpPanel);
    gridZp->setObjectName(QStringLiteral("gridZp"));
    gridZp->setDataset(m_gifts);
    const std::pair<const char *, const char *> zcols[] = {{"g_sn", "商品编号"}, {"g_name", "商品名称"},
                                                           {"g_zpjf", "兑换积分"}, {"dw_name", "单位"},
                                                           {"gg_name", "款型说明"}, {"color_name", "注册证号"},
                                                           {"kc_sl", "当前库存"}};
    for (const auto &c : zcols) gridZp->addColumn(QLatin1String(c.first), QString::fromUtf8(c.second), 90);
    gridZp->columnsChanged();
    zl->addWidget(gridZp, 1);
    auto *zb = new QHBoxLayout;
    zb->addStretch();
    btnZpOk = addButton(this, zb, "btnZpOk", QStringLiteral("确定(F5)"));
    btnZpExit = addButton(this, zb, "btnZpExit", QStringLiteral("退出(Esc)"));
    zl->addLayout(zb);
    lay->addWidget(zpPanel, 1);

    slPanel = new QWidget(this);
    slPanel->setObjectName(QStringLiteral("slPanel"));
    auto *sl = new QHBoxLayout(slPanel);
    sl->addWidget(new QLabel(QStringLiteral("商品名称："), slPanel));
    lslName = labelNamed(slPanel, "lslName");
    sl->addWidget(lslName);
    sl->addWidget(new QLabel(QStringLiteral("原  数  量："), slPanel));
    lslOld = labelNamed(slPanel, "lslOld");
    sl->addWidget(lslOld);
    sl->addWidget(new QLabel(QStringLiteral("新  数  量："), slPanel));
    tslNew = lineEdit(slPanel, "tslNew");
    // Accepts an optional minus sign and up to nine digits. Whether a quantity is allowed is left
    // to setGiftQuantity.
    tslNew->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,9}")), tslNew));
    sl->addWidget(tslNew);
    btnSlOk = addButton(this, sl, "btnSlOk", QStringLiteral("确定"));
    btnSlExit = addButton(this, sl, "btnSlExit", QStringLiteral("退出"));
    lay->addWidget(slPanel);

    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(m_lines);
    const std::pair<const char *, const char *> cols[] = {{"g_sn", "赠品编号"}, {"g_name", "赠品名称"},
                                                          {"dh_zpjf", "兑换积分"}, {"dh_sl", "数量"}, {"dh_jf", "总积分"}};
    for (const auto &c : cols) grid->addColumn(QLatin1String(c.first), QString::fromUtf8(c.second), 100);
    grid->column(QStringLiteral("g_sn"))->footer = GridColumn::Summary::Count;
    grid->column(QStringLiteral("g_sn"))->footerPrefix = QStringLiteral("记录数：");
    grid->columnsChanged();
    lay->addWidget(grid, 2);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnDele = addButton(this, bar, "btnDele", QStringLiteral("删除(F3)"));
    btnSl = addButton(this, bar, "btnSl", QStringLiteral("数量(F4)"));
    btnOk = addButton(this, bar, "btnOk", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);

    connect(thybh, &QLineEdit::returnPressed, this, &TF_Dhzp::lookUpMember);
    connect(chkPtgk, &QCheckBox::toggled, this, &TF_Dhzp::walkInClick);
    connect(btnZp, &QPushButton::clicked, this, &TF_Dhzp::showGifts);
    // Filters the gift list as the name is typed: the trimmed, upper-cased text is matched against
    // the short code, name or item number.
    connect(tzpname, &QLineEdit::textChanged, this, [this](const QString &t) {
        gridZp->setFilter(RowFilter::containsAny({QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")},
                                                 t.trimmed().toUpper()));
    });
    connect(tzpname, &QLineEdit::returnPressed, this, &TF_Dhzp::showGifts);
    connect(btnZpOk, &QPushButton::clicked, this, &TF_Dhzp::takeGift);
    connect(gridZp, &DataGrid::rowDoubleClicked, this, [this](int) { takeGift(); });
    connect(btnZpExit, &QPushButton::clicked, zpPanel, &QWidget::hide);
    connect(btnDele, &QPushButton::clicked, this, &TF_Dhzp::btnDeleClick);
    connect(btnSl, &QPushButton::clicked, this, &TF_Dhzp::btnSlClick);
    connect(btnSlOk, &QPushButton::clicked, this, &TF_Dhzp::btnSlOkClick);
    connect(btnSlExit, &QPushButton::clicked, slPanel, &QWidget::hide);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Dhzp::FormShow()
{
    // The warehouses the operator may use.
    QueryForm::fillWarehouses(*comCk, QueryForm::AllWarehouses::Never);
    // Falls back to the first warehouse when the default one is not among those the operator may
    // use.
    const int i = comCk->indexOfText(defaultCkName());
    comCk->setCurrentIndex(i >= 0 ? i : 0);
    start();
}

// Resets the window for a new redemption. reloadLines() runs before the member is restored, so the
// warehouse is selected only while no lines lock the combo. With no kept member, a card handed to
// the constructor is looked up.
void TF_Dhzp::start()
{
    m_limited = false;
    m_djh = members::newRedemptionNumber();
    ldjh->setText(m_djh);
    chkPtgk->setChecked(false);
    thybh->clear();
    thybh->setEnabled(true);
    tzpname->clear();
    for (QLabel *l : {lhysn, lhyname, lhljb, lhyjf, lblLimit}) l->clear();
    zpPanel->hide();
    slPanel->hide();
    comCk->setEnabled(true);
    reloadLines();
    // A window started again shows its own unsaved lines with the member
    // they were chosen for, before a card handed in.
    const auto kept = members::redemptionMember(m_djh);
    if (kept && comCk->indexOfKey(kept->ckSn) >= 0) comCk->setCurrentIndex(comCk->indexOfKey(kept->ckSn));
    if (kept && kept->walkIn) {
        chkPtgk->setChecked(true);
    } else if (kept || !m_cardNo.isEmpty()) {
        thybh->setText(kept ? kept->hyBh : m_cardNo);
        lookUpMember();
    }
}

void TF_Dhzp::FormClose()
{
    m_lines->close();
    m_gifts->close();
}

void TF_Dhzp::reloadLines()
{
    // windowLines limits the query to this window's own lines for the number m_djh. The warehouse
    // is locked as soon as any line exists, so every line of one redemption comes from one
    // warehouse.
    const OwnLines w = windowLines(*docKind(QStringLiteral("DH")), m_djh, QStringLiteral("a"));
    m_lines->open(QStringLiteral("select a.*,b.g_name from jxc_dhzp a,jxc_goods b where a.g_sn=b.g_sn and %1 order by a.id").arg(w.cond),
                  w.params);
    comCk->setEnabled(m_lines->recordCount() == 0);
}

// Setting key to 0 marks the key as handled. Keys outside the switch are left for the form.
void TF_Dhzp::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    // The gift list takes F5 and Esc while it is shown.
    if (zpPanel->isVisible() && (key == Qt::Key_F5 || key == Qt::Key_Escape)) {
        if (key == Qt::Key_F5) takeGift();
        else zpPanel->hide();
        key = 0;
        return;
    }
    switch (key) {
    case Qt::Key_Escape:
        if (slPanel->isVisible()) slPanel->hide();
        else reject();
        break;
    case Qt::Key_F2: tzpname->setFocus(); break;
    case Qt::Key_F3: btnDeleClick(); break;
    case Qt::Key_F4: btnSlClick(); break;
    case Qt::Key_F5: btnOkClick(); break;
    case Qt::Key_F6:
        if (thybh->isEnabled()) thybh->setFocus();
        break;
    case Qt::Key_F7: chkPtgk->setChecked(!chkPtgk->isChecked()); break;
    default: return;
    }
    key = 0;
}

void TF_Dhzp::lookUpMember()
{
    for (QLabel *l : {lhysn, lhyname, lhljb, lhyjf, lblLimit}) l->clear();
    m_limited = false;
    // Found by card number or phone. The field is then rewritten with the member's own number.
    // m_limited records whether a redemption limit applies, and it goes into the Redemption at
    // confirmation.
    const auto m = members::findGiftMember(thybh->text());
    if (!m) {
        Msg::info(QStringLiteral("该会员信息不存在，请重新输入！"));
        thybh->clear();
        thybh->setFocus();
        return;
    }
    thybh->setText(m->hyBh);
    lhysn->setText(m->hyBh);
    lhyname->setText(m->name);
    lhljb->setText(m->level);
    lhyjf->setText(numText(m->points));
    const QString limit = members::redemptionLimitMessage(m->hySn);
    if (!limit.isEmpty()) {
        m_limited = true;
        lblLimit->setText(limit);
    }
    tzpname->setFocus();
}

void TF_Dhzp::walkInClick(bool on)
{
    // Turning walk-in on clears the member but keeps lblLimit, while turning it off only
    // re-enables the card field.
    if (on) {
        thybh->clear();
        for (QLabel *l : {lhysn, lhyname, lhljb, lhyjf}) l->clear();
    }
    thybh->setEnabled(!on);
}

void TF_Dhzp::showGifts()
{
    // Only goods marked as gifts and in use, with a stock row in the chosen warehouse, are listed;
    // kc_sl is that warehouse's stock.
    m_gifts->open(QStringLiteral("select a.g_sn,a.g_jm,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_zpjf,b.kc_sl from "
                                 "jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and coalesce(a.g_iszp,0)<>0 and "
                                 "coalesce(a.g_sy,0)<>0 and b.ck_sn=? order by a.g_sn"),
                  {comCk->currentKey()});
    zpPanel->show();
    gridZp->setFocus();
}

void TF_Dhzp::takeGift()
{
    // A gift needs a member or the walk-in box, which is checked before a row is read.
    if (!chkPtgk->isChecked() && lhysn->text().isEmpty()) {
        Msg::info(QStringLiteral("请先选择会员！"));
        tzpname->clear();
        zpPanel->hide();
        tzpname->setFocus();
        return;
    }
    if (gridZp->rowCount() == 0 || m_gifts->currentRow() < 0) return;
    members::GiftChoice gift;
    gift.gSn = m_gifts->text(QStringLiteral("g_sn"));
    gift.points = m_gifts->num(QStringLiteral("g_zpjf"));
    gift.stock = m_gifts->num(QStringLiteral("kc_sl"));
    gift.ckSn = comCk->currentKey();
    tzpname->setText(m_gifts->text(QStringLiteral("g_name")));
    zpPanel->hide();
    // The stock, points and warehouse are passed to addGiftLine, which decides whether the line
    // may be added. A refusal leaves the lines unchanged.
    const QString refusal = members::addGiftLine(m_djh, gift, chkPtgk->isChecked(), lhysn->text());
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        tzpname->clear();
        return;
    }
    ldjh->setText(m_djh);
    reloadLines();
    m_lines->locate(QStringLiteral("g_sn"), gift.gSn);
    tzpname->clear();
}

void TF_Dhzp::btnDeleClick()
{
    if (grid->rowCount() == 0 || m_lines->currentRow() < 0) return;
    if (!Msg::yesNo(QStringLiteral("您确定要删除赠品信息吗！"))) return;
    // The lines are reloaded even on a refusal, so the grid shows what is stored.
    const QString refusal = members::deleteGiftLine(m_djh, m_lines->value(QStringLiteral("id")).toLongLong());
    reloadLines();
    if (!refusal.isEmpty()) Msg::info(refusal);
}

void TF_Dhzp::btnSlClick()
{
    if (grid->rowCount() == 0 || m_lines->currentRow() < 0) return;
    lslName->setText(m_lines->text(QStringLiteral("g_name")));
    lslOld->setText(numText(m_lines->num(QStringLiteral("dh_sl"))));
    tslNew->setText(lslOld->text());
    slPanel->show();
    tslNew->setFocus();
    tslNew->selectAll();
}

void TF_Dhzp::btnSlOkClick()
{
    if (m_lines->currentRow() < 0) return;
    const qlonglong id = m_lines->value(QStringLiteral("id")).toLongLong();
    // An empty field or a lone "-" parses as 0.
    const QString refusal = members::setGiftQuantity(m_djh, id, tslNew->text().trimmed().toLongLong());
    // kLineGone means the line no longer exists, so the grid is refreshed and the panel closed.
    // Any other refusal keeps the panel open for a new quantity.
    if (refusal == kLineGone) {
        Msg::info(refusal);
        reloadLines();
        slPanel->hide();
        return;
    }
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        tslNew->setFocus();
        return;
    }
    reloadLines();
    m_lines->locateId(id);
    slPanel->hide();
}

bool TF_Dhzp::btnOkClick()
{
    members::Redemption r;
    r.djh = m_djh;
    r.hyBh = lhysn->text();
    r.walkIn = chkPtgk->isChecked();
    r.limited = m_limited;
    r.ckSn = comCk->currentKey();
    Msg::BoxPrompter ask;
    try {
        const members::RedeemOutcome done = members::confirmRedemption(r, ask);
        // The number is taken back even when the redemption is not Done, since confirmRedemption
        // may have changed r.djh. A Refusal thrown by it is shown and counts as not saved.
        m_djh = r.djh;
        ldjh->setText(m_djh);
        if (done != members::RedeemOutcome::Done) return false;
    } catch (const Refusal &e) {
        Msg::refused(e);
        return false;
    }
    Msg::info(QStringLiteral("赠品兑换成功！"));
    // After success the window starts over with a fresh number.
    start();
    return true;
}

// Every close passes through here, Esc's reject() included. With lines on record, Cancel keeps the
// window open. Yes closes only if saving succeeds, and No drops the lines before closing.
void TF_Dhzp::done(int r)
{
    if (m_lines->isActive() && m_lines->recordCount() > 0) {
        const Msg::Answer a = Msg::yesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"));
        if (a == Msg::Answer::Cancel) return;
        if (a == Msg::Answer::Yes) {
            if (!btnOkClick()) return;
        } else {
            members::dropGiftLines(m_djh);
        }
    }
    HvForm::done(r);
}
