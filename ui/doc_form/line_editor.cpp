/*
 * DocLineEditor is a line editor for one product of a document or cart. The constructor builds
 * product labels, price inputs, batch and date inputs, an acceptance box, a purchase history tab
 * and buttons. Edits in the price boxes feed a LineCalc through textEdited handlers, and showCalc
 * writes the recalculated figures back. FormActivate resets the calc from parameters and calls
 * fill, which loads the product, history and staff, then either applies defaults for a new line or
 * prefills from the stored row. btnOKClick checks each figure, builds LineValues and writes them
 * with writeLine inside a transaction; addSalesPriceRow lets a sales variant rename the price box
 * and add a price row.
 */
#include "ui/doc_form/line_editor.h"
#include "base/refusal.h"
#include "books/batch_expiry.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/formats.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "books/doc_lines.h"
#include "engine/stock_rows.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_tabs.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

QDate storedDateOrToday(const QString &text)
{
    // Only the first ten characters are parsed, so a stored date-time loses its time part; empty
    // or unparsable text gives sysToday.
    const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d : sysToday();
}

namespace {
QString plain(double v, int places) { return roundText(v, places); }
// 'g' with 12 significant digits drops trailing zeros. Example: 13 shows "13" and 0.85 shows
// "0.85".
QString rateText(double v) { return QString::number(v, 'g', 12); }
const QString kDate = QStringLiteral("yyyy-MM-dd");
} // namespace

DocLineEditor::DocLineEditor(const DocKind &kind, const LineEditorStyle &style, const LineTarget &target, QWidget *parent)
    : HvForm(parent), m_kind(&kind), m_style(style), m_target(target)
{
    setObjectName(QString::fromLatin1(style.objectName));
    setWindowTitle(QString::fromUtf8(style.caption));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0, col = 0;
    // Three caption and input pairs per row (col wraps at 6). Each caption is named "l_" plus its
    // input's name so that fill and captionOf can find it later.
    auto place = [&](const QString &caption, QWidget *w) {
        auto *l = new QLabel(caption, this);
        l->setObjectName(QStringLiteral("l_") + w->objectName());
        grid->addWidget(l, row, col);
        grid->addWidget(w, row, col + 1);
        col += 2;
        if (col >= 6) {
            col = 0;
            ++row;
        }
    };
    auto label = [this](const char *name) { return labelNamed(this, name); };
    auto edit = [this](const char *name, int maxLen = 0) {
        QLineEdit *e = lineEdit(this, name);
        if (maxLen) e->setMaxLength(maxLen);
        return e;
    };
    auto date = [this](const char *name) { return dateEdit(this, name); };
    place(QStringLiteral("商品编号："), gsn = label("gsn"));
    place(QStringLiteral("商品名称："), gname = label("gname"));
    place(QStringLiteral("规格型号："), ggname = label("ggname"));
    place(QStringLiteral("单        位："), dwname = label("dwname"));
    place(QStringLiteral("生产厂商："), gsccs = label("gsccs"));
    place(QStringLiteral("注册证号："), colorname = label("colorname"));
    place(QStringLiteral("备        注："), gbz = label("gbz"));
    place(QStringLiteral("当前库存："), gkc = label("gkc"));
    place(QStringLiteral("上次进价："), gscjj = label("gscjj"));
    comDw = new KeyedCombo(this);
    comDw->setObjectName(QStringLiteral("comDw"));
    place(QStringLiteral("单位："), comDw);
    place(QStringLiteral("数量："), tsl = edit("tsl"));
    place(QStringLiteral("参考进价："), tgpjjj = edit("tgpjjj"));
    // An input with a text after it ("%", the discount's hint), shown and
    // hidden together.
    auto withText = [this](QLineEdit *e, const QString &after) {
        // The box is named after its input plus "Box", so its caption becomes "l_ttaxBox" or
        // "l_tdzlBox"; fill and captionOf look up those names.
        auto *box = new QWidget(this);
        box->setObjectName(e->objectName() + QStringLiteral("Box"));
        auto *l = new QHBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(e, 1);
        l->addWidget(new QLabel(after, box));
        return box;
    };
    place(QStringLiteral("税率："), withText(ttax = edit("ttax"), QStringLiteral("%")));
    place(QStringLiteral("含税单价："), ttaxdj = edit("ttaxdj"));
    place(QStringLiteral("打折率："), withText(tdzl = edit("tdzl", 6), QStringLiteral("1为不打折,0.8为打8折")));
    place(QStringLiteral("总计："), tzje = edit("tzje"));
    place(QStringLiteral("产品批号："), tph = edit("tph", 32));
    place(QStringLiteral("灭菌批号："), tmjph = edit("tmjph", 32));
    place(QStringLiteral("生产日期："), tdate1 = date("tdate1"));
    tyxq = date("tyxq");
    place(QStringLiteral("有效期至："), tyxq);
    // When checked, this tick means the line has no expiry, and setYxq checks it for an empty
    // stored value.
    chkYxq = new QCheckBox(QStringLiteral("空"), this);
    chkYxq->setObjectName(QStringLiteral("chkYxq"));
    place(QString(), chkYxq);
    place(QStringLiteral("备注："), tnote = edit("tnote", 64));
    // Finishes a partly filled last row before the grid is added.
    if (col) {
        col = 0;
        ++row;
    }
    lay->addLayout(grid);
    lay->addWidget(new QLabel(QStringLiteral("批号为空时，生产日期、有效期、灭菌批号自动置空"), this));

    acceptanceBox = new QWidget(this);
    acceptanceBox->setObjectName(QStringLiteral("acceptanceBox"));
    auto *ag = new QGridLayout(acceptanceBox);
    ag->setContentsMargins(0, 0, 0, 0);
    tzlzk = edit("tzlzk", 32);
    tccbg = edit("tccbg", 32);
    tysjl = edit("tysjl", 32);
    comYsr = new KeyedCombo(this);
    comYsr->setObjectName(QStringLiteral("comYsr"));
    tjhrq = date("tjhrq");
    tysrq = date("tysrq");
    const std::pair<QString, QWidget *> acc[] = {{QStringLiteral("质量状况："), tzlzk}, {QStringLiteral("出厂检验报告："), tccbg},
                                                 {QStringLiteral("验收人员："), comYsr}, {QStringLiteral("验收结论："), tysjl},
                                                 {QStringLiteral("交货日期："), tjhrq}, {QStringLiteral("验收日期："), tysrq}};
    // Two rows of three pairs. Example: i=4 lands at row 1 with its caption in column 2 and its
    // input in column 3.
    for (int i = 0; i < 6; ++i) {
        ag->addWidget(new QLabel(acc[i].first, acceptanceBox), i / 3, (i % 3) * 2);
        ag->addWidget(acc[i].second, i / 3, (i % 3) * 2 + 1);
    }
    lay->addWidget(acceptanceBox);

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    // The grid shows qJhLs, which fill opens and btnOKClick closes; the quantity column sums in
    // its footer.
    historyGrid = new DataGrid;
    historyGrid->setObjectName(QStringLiteral("cxGridView"));
    historyGrid->setDataset(&qJhLs);
    NumberFormat je, sl, slFoot;
    setJeColumnFormat(je);
    setSlColumnFormat(sl);
    setSlFooterFormat(slFoot);
    historyGrid->addColumn(QStringLiteral("j_jhrq"), QStringLiteral("供货日期"), 130);
    historyGrid->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120);
    applyColumnFormat(historyGrid->addColumn(QStringLiteral("jh_dj"), QStringLiteral("采购单价"), 80), je);
    GridColumn &q = historyGrid->addColumn(QStringLiteral("jh_sl"), QStringLiteral("数量"), 70);
    applyColumnFormat(q, sl);
    q.footer = GridColumn::Summary::Sum;
    applyFooterFormat(q, slFoot);
    applyColumnFormat(historyGrid->addColumn(QStringLiteral("jh_zje"), QStringLiteral("总金额"), 90), je);
    historyGrid->columnsChanged();
    cxPage->addTab(historyGrid, QStringLiteral("该商品进货记录"));
    lay->addWidget(cxPage);

    auto *bar = new QHBoxLayout;
    btnPic = addButton(this, bar, "btnPic", QStringLiteral("查看图片(F4)"));
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);

    for (QLineEdit *e : {tgpjjj, tsl, ttax, ttaxdj, tdzl, tzje}) e->setValidator(new QDoubleValidator(e));
    // Each price box feeds its own calc field and the matching recalculation. Text readNumber
    // refuses leaves the calc unchanged. textEdited fires only on user typing, not on setText, so
    // showCalc writing back does not trigger these handlers again.
    connect(tsl, &QLineEdit::textEdited, this, [this] {
        if (!readNumber(tsl, calc.qty)) return;
        calc.qtyChanged();
        showCalc();
    });
    connect(tgpjjj, &QLineEdit::textEdited, this, [this] {
        if (!readNumber(tgpjjj, calc.price)) return;
        calc.priceChanged();
        showCalc();
    });
    connect(ttax, &QLineEdit::textEdited, this, [this] {
        if (!readNumber(ttax, calc.tax)) return;
        calc.taxChanged();
        showCalc();
    });
    connect(ttaxdj, &QLineEdit::textEdited, this, [this] {
        if (!readNumber(ttaxdj, calc.taxPrice)) return;
        calc.taxPriceTyped();
        showCalc();
    });
    connect(tdzl, &QLineEdit::textEdited, this, [this] {
        if (!readNumber(tdzl, calc.discount)) return;
        calc.discountChanged();
        showCalc();
    });
    connect(tzje, &QLineEdit::textEdited, this, [this] {
        if (!readNumber(tzje, calc.total)) return;
        calc.totalTyped(discountsOn());
        showCalc();
    });
    connect(comDw, &QComboBox::activated, this, [this](int i) {
        // Index 0 is the base unit, priced as an empty unit name. When no price is found, the
        // price box is cleared after showCalc has written 0 into it.
        const QString v = unitPrice(i == 0 ? QString() : comDw->itemText(i));
        calc.unitChanged(strToFloatDef(v, 0));
        showCalc();
        if (v.isEmpty()) tgpjjj->clear();
        dwname->setText(comDw->itemText(i));
    });
    connect(tdate1, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        // Outside filling, a new production date recomputes the expiry from the shelf months; a
        // stored row's expiry therefore survives prefilling.
        if (!m_filling) tyxq->setDate(expiryFrom(d, m_shelfMonths, isTrue(csPosrq)));
    });
    connect(btnOK, &QPushButton::clicked, this, &DocLineEditor::btnOKClick);
    connect(btnPic, &QPushButton::clicked, this, &DocLineEditor::btnPicClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool DocLineEditor::readNumber(QLineEdit *e, double &out)
{
    const QString t = e->text().trimmed();
    // An empty box counts as 0, while text that does not parse or is infinite or NaN returns false
    // and leaves out unchanged.
    if (t.isEmpty()) {
        out = 0;
        return true;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    out = v;
    return true;
}

void DocLineEditor::showCalc()
{
    // P is csXsws. Prices are shown with at least 8 places; example: P=2 still gives 8.
    const int P = calc.places;
    auto set = [this](QLineEdit *e, double v, const QString &t) {
        // The modified flag is cleared at the end of each showCalc, so this protection lasts only
        // for the recalculation that follows the keystroke.
        if (e->hasFocus() && e->isModified()) return; // the one being typed keeps its text
        if (!isStorableNumber(v)) {
            // A figure no line can hold is refused at 确定, quoting the box:
            // one typed stays as typed, one worked out reads short, not as
            // hundreds of digits.
            double shown = 0;
            if (!e->text().trimmed().isEmpty() && readNumber(e, shown) && shown == v) return;
            if (!std::isfinite(v)) {
                e->setText(nonFiniteText(v));
                return;
            }
            if (t.size() > 20) {
                e->setText(QString::number(v, 'g', QLocale::FloatingPointShortest));
                return;
            }
        }
        e->setText(t);
    };
    set(tgpjjj, calc.price, plain(calc.price, qMax(P, 8)));
    set(ttax, calc.tax, rateText(calc.tax));
    set(ttaxdj, calc.taxPrice, plain(calc.taxPrice, qMax(P, 8)));
    set(tdzl, calc.discount, rateText(calc.discount));
    set(tzje, calc.total, plain(calc.total, 8));
    set(tsl, calc.qty, rateText(calc.qty));
    // Clearing the flags means a box counts as being typed in only until the next recalculation.
    for (QLineEdit *e : {tgpjjj, ttax, ttaxdj, tdzl, tzje, tsl}) e->setModified(false);
}

void DocLineEditor::FormActivate()
{
    // m_filling stops fill's date changes from overwriting the expiry. taxChanged then runs once,
    // after filling, on the loaded price and tax.
    m_filling = true;
    calc = LineCalc();
    calc.places = csXsws;
    calc.zjews = isTrue(csZjews);
    calc.jews = strToIntDef(csJews, 0);
    fill();
    m_filling = false;
    calc.taxChanged();
    showCalc();
    tsl->setFocus();
}

void DocLineEditor::fill()
{
    fillDwCombo(*comDw, m_target.gSn);
    const ResultSet g = openSelect(QStringLiteral("select * from jxc_goods where g_sn=?"), {m_target.gSn});
    if (g.rowCount() > 0) {
        gsn->setText(g.text(0, QStringLiteral("g_sn")));
        gname->setText(g.text(0, QStringLiteral("g_name")));
        ggname->setText(g.text(0, QStringLiteral("gg_name")));
        dwname->setText(g.text(0, QStringLiteral("dw_name")));
        colorname->setText(g.text(0, QStringLiteral("color_name")));
        gsccs->setText(g.text(0, QStringLiteral("g_sccs")));
        gbz->setText(g.text(0, QStringLiteral("g_bz")));
        // No purchase yet: nothing to show, not a currency sign alone.
        const QString last = g.text(0, QStringLiteral("g_scjj"));
        gscjj->setText(last.isEmpty() ? QString() : csHbfh + last + QStringLiteral("元"));
        // The starting price is the base unit's price; an empty result becomes 0.
        calc.price = strToFloatDef(unitPrice(QString()), 0);
        m_shelfMonths = strToIntDef(g.text(0, QStringLiteral("g_bzq")), 0);
    }
    const QString stock = stockText();
    // stockText is empty when the target has no warehouse, which is shown as 0.
    gkc->setText(stock.isEmpty() ? QStringLiteral("0") : stock);
    calc.discount = 1;
    const bool posrq = isTrue(csPosrq);
    // With csPosrq the expiry is edited as a full date, otherwise as year and month; btnOKClick
    // stores it in the same format.
    tyxq->setDisplayFormat(posrq ? kDate : QStringLiteral("yyyy-MM"));
    cxPage->setCurrentIndex(0);

    // The query takes the product's lines joined to headers with j_status=1, newest first and at
    // most 10. The sysParams.supplierHistory setting narrows them to the target's supplier.
    QString hist = QStringLiteral("select b.j_jhrq,a.* from %1 a,%2 b where a.gl_djh=b.gl_djh and b.j_status=1 and a.g_sn=?")
                       .arg(QString::fromLatin1(m_style.historyLines), QString::fromLatin1(m_style.historyHeaders));
    Params hp{m_target.gSn};
    if (sysParams.supplierHistory) {
        hist += QStringLiteral(" and b.ghs_sn=?");
        hp << m_target.ghsSn;
    }
    qJhLs.open(hist + QStringLiteral(" order by a.gl_djh desc,a.id desc limit 10"), hp);

    acceptanceBox->setVisible(m_style.acceptance && sysParams.purchaseOrders);
    comYsr->clear();
    // Only staff with a non-zero u_cg are offered as inspectors.
    const ResultSet staff = openSelect(QStringLiteral("select u_name,u_sn from jxc_user where u_cg<>0 order by id"));
    for (int r = 0; r < staff.rowCount(); ++r) comYsr->addKeyed(staff.text(r, 0), staff.text(r, 1));

    // New cart or document lines get defaults: quantity from the cart target or 1, tax from csTax,
    // and expiry from today plus the shelf months. Edited lines are prefilled from their stored
    // row instead.
    if (m_target.mode == LineEditMode::CartAdd || m_target.mode == LineEditMode::DocNew) {
        comDw->setCurrentIndex(0);
        calc.tax = strToFloatDef(csTax, 0);
        calc.qty = m_target.mode == LineEditMode::CartAdd ? m_target.qty : 1;
        tnote->clear();
        tph->clear();
        tmjph->clear();
        tdate1->setDate(sysToday());
        tyxq->setDate(expiryFrom(sysToday(), m_shelfMonths, posrq));
        chkYxq->setChecked(false);
        tjhrq->setDate(sysToday());
        tzlzk->setText(QStringLiteral("良好"));
        tccbg->setText(QStringLiteral("有出厂报告"));
        tysjl->setText(QStringLiteral("验收合格"));
        tysrq->setDate(sysToday());
        comYsr->setCurrentIndex(comYsr->count() ? 0 : -1);
    } else {
        prefillFromRow();
    }
    // Price boxes follow kindPricesShown, tax boxes follow csHs for the kind's price right,
    // discount follows csJhzk and the unit combo follows csFzdw. Each caption is found by its "l_"
    // name.
    const bool jj = kindPricesShown(*m_kind);
    const QString priceKind = m_kind->priceRight == PriceRight::Purchase ? QStringLiteral("cj") : QStringLiteral("xs");
    for (QWidget *w : {static_cast<QWidget *>(gscjj), static_cast<QWidget *>(tgpjjj), static_cast<QWidget *>(tzje)}) {
        w->setVisible(jj);
        if (auto *l = findChild<QLabel *>(QStringLiteral("l_") + w->objectName())) l->setVisible(jj);
    }
    cxPage->setVisible(jj);
    const bool tax = priceVisible(csHs, priceKind);
    for (QWidget *w : {findChild<QWidget *>(QStringLiteral("ttaxBox")), static_cast<QWidget *>(ttaxdj)}) {
        w->setVisible(tax);
        if (auto *l = findChild<QLabel *>(QStringLiteral("l_") + w->objectName())) l->setVisible(tax);
    }
    const bool disc = discountsOn();
    findChild<QWidget *>(QStringLiteral("tdzlBox"))->setVisible(disc);
    if (auto *l = findChild<QLabel *>(QStringLiteral("l_tdzlBox"))) l->setVisible(disc);
    const bool units = isTrue(csFzdw);
    comDw->setVisible(units);
    if (auto *l = findChild<QLabel *>(QStringLiteral("l_comDw"))) l->setVisible(units);
}

QString DocLineEditor::unitPrice(const QString &unit) const { return purchasePriceOfUnit(m_target.gSn, unit); }

QString DocLineEditor::stockText() const { return m_target.ckSn.isEmpty() ? QString() : getKcsl(m_target.ckSn, m_target.gSn); }

bool DocLineEditor::discountsOn() const { return priceVisible(csJhzk, QStringLiteral("cj")); }

ResultSet DocLineEditor::editedValues(const QString &cols) const
{
    // Cart modes read the kind's cart table and the others its document table; editedRow gives the
    // WHERE condition and its parameters.
    const bool cart = m_target.mode == LineEditMode::CartAdd || m_target.mode == LineEditMode::CartModi;
    const LineTable t = cart ? cartLineTable(*m_kind) : docLineTable(*m_kind);
    const OwnLines row = editedRow(*m_kind, m_target.mode, m_target.rowId, m_target.docNo);
    return openSelect(QStringLiteral("select %1 from %2 where %3").arg(cols, t.table, row.cond), row.params);
}

void DocLineEditor::prefillFromRow()
{
    // Only CartModi reaches here among the cart modes, because CartAdd takes the new-line defaults
    // in fill.
    const bool cart = m_target.mode == LineEditMode::CartModi;
    const LineTable t = cart ? cartLineTable(*m_kind) : docLineTable(*m_kind);
    const ResultSet r = editedValues(QStringLiteral("*"));
    if (r.rowCount() == 0) return;
    // The row's own columns by the table's prefix; what it lacks reads as 0 / "".
    auto own = [&t](const char *c) { return t.prefix + QLatin1Char('_') + QLatin1String(c); };
    auto txt = [&r](const QString &c) { return r.col(c) < 0 ? QString() : r.text(0, c); };
    auto num = [&txt](const QString &c) { return strToFloatDef(txt(c), 0); };
    calc.price = num(own("dj"));
    // A table without a discount column reads as 1, meaning no discount, and one without a tax
    // price reads as the plain price.
    calc.discount = r.col(own("dzl")) < 0 ? 1 : num(own("dzl"));
    calc.qty = num(own("sl"));
    calc.tax = num(own("tax"));
    calc.taxPrice = r.col(own("taxdj")) < 0 ? calc.price : num(own("taxdj"));
    // Cart rows keep the note in the prefixed note column. Document rows prefer the prefixed bz
    // column and otherwise use note.
    tnote->setText(txt(cart ? own("note") : (r.col(own("bz")) >= 0 ? own("bz") : own("note"))));
    const QString unit = txt(QStringLiteral("dw_name"));
    const int at = comDw->findText(unit);
    // A unit not in the list sets index -1, and dwname then keeps the product's own unit.
    comDw->setCurrentIndex(at);
    if (at >= 0) dwname->setText(unit);
    tph->setText(txt(QStringLiteral("t_ph")));
    tmjph->setText(txt(QStringLiteral("t_mjph")));
    setYxq(txt(QStringLiteral("t_yxq")));
    tdate1->setDate(storedDateOrToday(txt(QStringLiteral("t_scrq"))));
    tjhrq->setDate(storedDateOrToday(txt(QStringLiteral("t_jhrq"))));
    tysrq->setDate(storedDateOrToday(txt(QStringLiteral("t_ysrq"))));
    tzlzk->setText(txt(QStringLiteral("t_zlzk")));
    tccbg->setText(txt(QStringLiteral("t_ccbg")));
    tysjl->setText(txt(QStringLiteral("t_ysjl")));
    comYsr->setCurrentIndex(comYsr->findText(txt(QStringLiteral("t_ysr"))));
}

void DocLineEditor::setYxq(const QString &stored)
{
    // Set to today first so the date box holds a valid date even when the expiry is left empty.
    tyxq->setDate(sysToday());
    if (stored.isEmpty() || stored == QLatin1String("0000-00")) {
        chkYxq->setChecked(true);
        return;
    }
    chkYxq->setChecked(false);
    // A year-month value gets "-01" appended so it parses as the first day of that month.
    tyxq->setDate(storedDateOrToday(stored.size() < 10 ? stored + QStringLiteral("-01") : stored));
}

void DocLineEditor::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_F4) {
        key = 0;
        btnPicClick();
    } else if (key == Qt::Key_Minus && tsl->hasFocus()) {
        // The minus key is swallowed in the quantity box, so a negative quantity cannot be typed
        // there.
        key = 0;
    }
}

void DocLineEditor::takeBaseUnitPrice(double price, double qty)
{
    // Switches to the base unit, keeps the current quantity unless a positive one is given, zeroes
    // the tax and turns priceGuard off before setPrice.
    comDw->setCurrentIndex(0);
    dwname->setText(comDw->currentText());
    if (qty > 0) calc.qty = qty;
    calc.tax = 0;
    calc.priceGuard = false;
    calc.setPrice(price);
    showCalc();
}

void DocLineEditor::btnPicClick()
{
    // The picture form gets the product number with ".jpg" appended, and is opened only when it is
    // registered.
    if (formRegistered(QStringLiteral("TF_Spxxgl_Pic2")))
        openForm(QStringLiteral("TF_Spxxgl_Pic2"), this, m_target.gSn + QStringLiteral(".jpg"));
}

namespace {
// The caption of an editor's box as its label reads, without the colon.
QString captionOf(const QWidget *form, const QLineEdit *e)
{
    // Tries the caption of the input, then the caption of its "Box" wrapper, and removes spaces
    // and both colon forms. Example: "单        位：" becomes "单位".
    const QLabel *l = form->findChild<QLabel *>(QStringLiteral("l_") + e->objectName());
    if (!l) l = form->findChild<QLabel *>(QStringLiteral("l_") + e->objectName() + QStringLiteral("Box"));
    QString where = l ? l->text() : QString();
    where.remove(QLatin1Char(' ')).remove(QStringLiteral("：")).remove(QLatin1Char(':'));
    return where;
}
} // namespace

void DocLineEditor::btnOKClick()
{
    const auto fieldCaption = [this](const QLineEdit *e) { return captionOf(this, e); };
    // Every box is parsed first and then checked for an impossible figure, and the first failure
    // focuses its box.
    for (QLineEdit *e : {tsl, tgpjjj, ttax, ttaxdj, tdzl, tzje}) {
        double dummy = 0;
        if (!readNumber(e, dummy)) {
            Msg::info(notANumberText(e->text(), fieldCaption(e)));
            e->setFocus();
            return;
        }
        // A figure no line can hold is refused where it is typed, not at the save.
        if (const QString bad = impossibleNumberText(e->text(), fieldCaption(e)); !bad.isEmpty()) {
            Msg::info(bad + QStringLiteral("，请重新输入！"));
            e->setFocus();
            return;
        }
    }
    // The quantity as the line will keep it (the quantity decimals); one
    // that rounds to 0 is refused as 0 is, before any question.
    if (!lineQtyValid(calc.qty)) {
        Msg::info(QStringLiteral("数量不能为0或负数，重新输入！"));
        tsl->setFocus();
        return;
    }
    // When rounding changes the quantity, the calc is updated and shown so the box matches what
    // will be stored. With price 0, qtyChanged is skipped so that a typed total is not recomputed.
    if (lineQty(calc.qty) != calc.qty) {
        calc.qty = lineQty(calc.qty);
        if (calc.price != 0) calc.qtyChanged(); // a total typed alone keeps it
        showCalc();
    }
    if (!confirmChecks()) return;
    // When only a total was entered, the price is worked out from it.
    if (calc.total > 0 && calc.price == 0) calc.deriveFromTotal();
    // Each figure may be storable and their amount not.
    if (const QString bad = impossibleNumber(calc.price * calc.qty, QStringLiteral("金额")); !bad.isEmpty()) {
        Msg::info(bad + QStringLiteral("，请重新输入！"));
        tsl->setFocus();
        return;
    }
    const bool posrq = isTrue(csPosrq);
    LineValues v;
    v.gSn = m_target.gSn;
    // A batch the product holds is written as its row keeps it.
    const LineBatchTexts batch = lineBatchTexts(
        m_target.gSn, {tph->text(), tmjph->text(), chkYxq->isChecked() ? QString() : tyxq->date().toString(posrq ? kDate : QStringLiteral("yyyy-MM")),
                       tdate1->date().toString(kDate)});
    v.yxq = batch.yxq;
    v.scrq = batch.scrq;
    v.ph = batch.ph;
    v.mjph = batch.mjph;
    // An empty batch number also empties the sterilisation number, expiry and production date, as
    // the note under the grid tells the user.
    if (v.ph.isEmpty()) {
        tmjph->clear();
        v.mjph.clear();
        v.yxq.clear();
        v.scrq.clear();
    }
    completeLineAmounts(v, calc);
    v.dw = comDw->currentText();
    v.sptm = goodsBarcode(m_target.gSn, v.dw);
    // Example: 3 of a unit with factor 12 gives zsl 36; with csFzdw off, zsl equals sl.
    v.zsl = v.sl * (isTrue(csFzdw) ? dwFactor(m_target.gSn, v.dw) : 1.0);
    v.bz = sqlSafe(tnote->text().trimmed());
    v.jhrq = tjhrq->date().toString(kDate);
    v.zlzk = tzlzk->text().trimmed();
    v.ccbg = tccbg->text().trimmed();
    v.ysjl = tysjl->text().trimmed();
    v.ysrq = tysrq->date().toString(kDate);
    v.ysr = comYsr->currentIndex() >= 0 ? comYsr->currentText() : QString();
    completeValues(v);
    QString refusal;
    bool stayOpen = false; // a refusal of the row's values: the editor stays to change them
    {
        // The transaction is committed only after writeLine and lineWritten both succeed; any
        // refusal leaves the block without a commit.
        Transaction tx(db());
        // An entry's line or a cart row no longer the window's is refused
        // here; a pending document's line by the kind (writeRefusal).
        if (m_target.mode == LineEditMode::DocModi || m_target.mode == LineEditMode::CartModi)
            refusal = editedRowRefusal(*m_kind, m_target.mode, m_target.rowId, m_target.docNo);
        if (refusal.isEmpty()) refusal = writeRefusal();
        if (refusal.isEmpty()) {
            const QString before = m_target.docNo;
            try {
                // writeLine returns the document number, which is kept in m_target for later
                // writes; on a Refusal it is restored to the number before the call.
                m_target.docNo = writeLine(*m_kind, m_target.mode, m_target.rowId, m_target.docNo, m_target.date, v,
                                           m_style.acceptance, m_style.receivedAll && !isTrue(csSprk));
                const bool added = m_target.mode == LineEditMode::CartAdd || m_target.mode == LineEditMode::DocNew;
                // New rows report the id just inserted, and edited rows their own rowId.
                lineWritten(added ? db().lastInsertId() : m_target.rowId);
                tx.commit();
            } catch (const Refusal &r) {
                // The kind's rules refused the row: nothing stays written.
                m_target.docNo = before;
                refusal = r.text();
                stayOpen = true;
            }
        }
    }
    // A refusal from writeLine keeps the editor open. Refusals from editedRowRefusal or
    // writeRefusal close it with reject, after the history query is closed.
    if (stayOpen) {
        Msg::info(refusal);
        return;
    }
    qJhLs.close();
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        reject();
        return;
    }
    // m_written is set before accept, so the caller can read it once the dialog closes.
    m_written = true;
    accept();
}

LineTarget pendingLineTarget(const PendingDoc &d, qint64 lineId, const QString &gSn)
{
    LineTarget t;
    t.mode = LineEditMode::PendingModi;
    t.gSn = gSn;
    t.rowId = lineId;
    t.docNo = d.no;
    t.date = d.date;
    t.ckSn = d.ckSn;
    // The pending document's partner goes into ghsSn, which the history query uses when
    // supplierHistory is on.
    t.ghsSn = d.partner;
    return t;
}

DocLineEditor::PriceRow DocLineEditor::addSalesPriceRow(const QString &priceCaption, bool withCost)
{
    // The price box and its caption are renamed to tgsj and l_tgsj, so lookups by "l_" plus the
    // object name still pair them, for example in fill and captionOf.
    tgpjjj->setObjectName(QStringLiteral("tgsj"));
    if (auto *l = findChild<QLabel *>(QStringLiteral("l_tgpjjj"))) {
        l->setObjectName(QStringLiteral("l_tgsj"));
        l->setText(priceCaption);
    }
    PriceRow r;
    auto *row = new QHBoxLayout;
    r.btnSpsj = new QPushButton(QStringLiteral("价格选择"), this);
    r.btnSpsj->setObjectName(QStringLiteral("btnSpsj"));
    row->addWidget(r.btnSpsj);
    auto readOnlyBox = [this, row](const QString &label, const char *labelName, const char *name) {
        auto *l = new QLabel(label, this);
        l->setObjectName(QLatin1String(labelName));
        row->addWidget(l);
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        row->addWidget(e);
        return e;
    };
    r.tlsj = readOnlyBox(QStringLiteral("零售价："), "l_tlsj", "tlsj");
    if (withCost) r.tcbj = readOnlyBox(QStringLiteral("基本单位成本价："), "l_tcbj", "tcbj");
    row->addStretch();
    auto *lay = static_cast<QVBoxLayout *>(layout());
    // The row goes directly above the history tab in the main layout. tlsj and tcbj are read-only
    // and left empty for the caller to fill; tcbj exists only with withCost.
    lay->insertLayout(lay->indexOf(cxPage), row);
    return r;
}
