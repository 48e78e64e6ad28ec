/*
 * Edits one damage line (prefix "BS") or one overflow line of the chosen kind. FormActivate fills
 * the fields according to the mode: CartAdd starts from one unit at the warehouse's kc_cbj cost,
 * CartModi reads the jxc_tempspxf row, and every other mode reads the kind's lines table. A damage
 * line locks its batch to the current row of the batch page through takeBatch and keeps the stored
 * expiry and production texts unchanged. An overflow line derives its expiry from the production
 * date. btnOKClick checks the quantity, and for damage the batch's stock, then writes one row
 * through writeDamageLine.
 */
#include "stock/tf_bsby_sele.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/stock_lines.h"
#include "books/login_state.h"
#include "engine/stock_rows.h"
#include "ui/doc_form/line_editor.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace stockdocs;

namespace {
const QString kDay = QStringLiteral("yyyy-MM-dd");
// The expiry is shown and stored as a full day when csPosrq is true, and as year-month otherwise.
QString expiryFormat() { return isTrue(csPosrq) ? kDay : QStringLiteral("yyyy-MM"); }
} // namespace

TF_Bsby_Sele::TF_Bsby_Sele(const DamageLineArgs &args, QWidget *parent)
    : DocLineDialog("F_Bsby_Sele",
                    args.kind && QLatin1String(args.kind->prefix) == QLatin1String("BS") ? QStringLiteral("商品信息(商品报损)")
                                                                                         : QStringLiteral("商品信息(商品报溢)"),
                    true, parent),
      m_args(args)
{
    QWidget *info = page();
    placeGoods(GoodsLabels::Order::Receipt);
    place(QStringLiteral("数量："), tsl = lineEdit(info, "tsl"));
    lCbj = place(QStringLiteral("单价："), tcbj = lineEdit(info, "tcbj"));
    place(QStringLiteral("产品批号："), tph = lineEdit(info, "tph"));
    place(QStringLiteral("灭菌批号："), tmjph = lineEdit(info, "tmjph"));
    place(QStringLiteral("生产日期："), tdate1 = dateEdit(info, "tdate1", sysToday()));
    auto *yxqBox = new QWidget(info);
    auto *yl = new QHBoxLayout(yxqBox);
    yl->setContentsMargins(0, 0, 0, 0);
    tyxq = dateEdit(yxqBox, "tyxq", sysToday());
    chkYxq = new QCheckBox(QStringLiteral("空"), yxqBox);
    chkYxq->setObjectName(QStringLiteral("chkYxq"));
    yl->addWidget(tyxq, 1);
    yl->addWidget(chkYxq);
    place(QStringLiteral("有效期至："), yxqBox);
    place(QStringLiteral("备注："), tnote = lineEdit(info, "tnote"));
    tnote->setMaxLength(64);
    dropTypedChars(tnote);
    for (QLineEdit *e : {tph, tmjph}) e->setMaxLength(32);
    for (QLineEdit *e : {tsl, tcbj}) e->setValidator(new QDoubleValidator(e));
    placeNote(QStringLiteral("批号为空时，生产日期、有效期、灭菌批号自动置空"));
    addBatchPage(damage());
    addButtons();
    // m_filling stops FormActivate's own date changes from recomputing the expiry, which would
    // overwrite an expiry read back from a stored row.
    connect(tdate1, &QDateEdit::dateChanged, this, [this] {
        if (!m_filling) productionChanged();
    });
    resize(600, 360);
}

bool TF_Bsby_Sele::damage() const { return m_args.kind && QLatin1String(m_args.kind->prefix) == QLatin1String("BS"); }

// An empty or "0000-00" text ticks "空" and leaves today in the editor. A text shorter than ten
// characters is taken as year-month and gets "-01" appended, so it parses as a day.
void TF_Bsby_Sele::setYxq(const QString &stored)
{
    tyxq->setDate(sysToday());
    chkYxq->setChecked(false);
    if (stored.isEmpty() || stored == QLatin1String("0000-00")) {
        chkYxq->setChecked(true);
        return;
    }
    tyxq->setDate(storedDateOrToday(stored.size() < 10 ? stored + QStringLiteral("-01") : stored));
}

void TF_Bsby_Sele::FormActivate()
{
    m_filling = true;
    tyxq->setDisplayFormat(expiryFormat());
    // showGoods returns the product's shelf months. m_batchStock starts as the shown stock and is
    // replaced for damage by the chosen batch's stock.
    m_shelfMonths = showGoods(m_args.gSn, getKcsl(m_args.ckSn, m_args.gSn));
    m_batchStock = gkc->text().toDouble();
    tsl->setText(QStringLiteral("1"));
    tcbj->setText(QStringLiteral("0"));
    // Damage hides the price, yet CartAdd still fills it from the warehouse cost and btnOKClick
    // still writes it.
    tcbj->setVisible(!damage());
    lCbj->setVisible(!damage());
    // A damage line names a batch row of the list: its texts are not typed.
    for (QLineEdit *e : {tph, tmjph}) e->setReadOnly(damage());
    for (QWidget *w : {static_cast<QWidget *>(tdate1), static_cast<QWidget *>(tyxq), static_cast<QWidget *>(chkYxq)})
        w->setEnabled(!damage());
    // The batch page is loaded before the mode switch, so that takeBatch in CartAdd finds a
    // current row.
    if (damage()) batches->load(m_args.gSn, m_args.ckSn, true);
    // Both are cleared so that a new line starts without origin values. They are read again into
    // the DamageLine in btnOKClick.
    m_djh2.clear();
    m_idck = 0;
    // p is the column prefix: "ts" for the cart, or the kind's lineCols for stored lines, so p +
    // "_sl" names the quantity column.
    const auto fromRow = [this](const ResultSet &r, const QString &p) {
        tsl->setText(r.text(0, p + QStringLiteral("_sl")));
        tcbj->setText(r.text(0, p + QStringLiteral("_dj")));
        tnote->setText(r.text(0, p + QStringLiteral("_note")));
        tph->setText(r.text(0, "t_ph"));
        tmjph->setText(r.text(0, "t_mjph"));
        m_yxqText = r.text(0, "t_yxq");
        m_scrqText = r.text(0, "t_scrq");
        setYxq(m_yxqText);
        tdate1->setDate(storedDateOrToday(m_scrqText));
        keepOrigin(r);
        // The line's own batch is what a damage line may take, and what it shows.
        m_batchStock = damage() ? showBatchStock(m_args.gSn, m_args.ckSn, tph->text(), m_yxqText, m_scrqText, tmjph->text())
                                : stocklines::batchStock(m_args.gSn, m_args.ckSn, tph->text(), m_yxqText, m_scrqText,
                                                         tmjph->text());
    };
    switch (m_args.mode) {
    case DamageLineMode::CartAdd:
        // CartAdd's price is the warehouse's kc_cbj rounded to csXsws decimals; without a stock
        // row it becomes 0.
        tcbj->setText(roundText(queryScalar(QStringLiteral("select kc_cbj from jxc_kcsp where ck_sn=? and g_sn=?"),
                                            {m_args.ckSn, m_args.gSn})
                                    .toDouble(),
                                csXsws));
        tdate1->setDate(sysToday());
        // Damage takes the batch page's current row, while overflow derives the expiry from
        // today's production date.
        if (damage())
            takeBatch();
        else
            productionChanged();
        break;
    case DamageLineMode::CartModi: {
        const ResultSet r = lineRowValues(QStringLiteral("jxc_tempspxf"), QStringLiteral("*"), m_args.rowId, true, QString());
        if (!r.isEmpty()) fromRow(r, QStringLiteral("ts"));
        break;
    }
    default: {
        // In Line mode the document number limits the row to this entry. Other modes pass an empty
        // number.
        const ResultSet r = lineRowValues(L(m_args.kind->lines), QStringLiteral("*"), m_args.rowId, false,
                                          m_args.mode == DamageLineMode::Line ? m_args.docNo : QString());
        if (!r.isEmpty()) fromRow(r, L(m_args.kind->lineCols));
        break;
    }
    }
    m_filling = false;
    tsl->setFocus();
    tsl->selectAll();
}

// Everything is cleared and the quantity set to 0 first, so with no current batch row the line has
// zero quantity and zero stock. A found batch sets quantity 1, and its stock becomes the limit
// that btnOKClick tests.
void TF_Bsby_Sele::takeBatch()
{
    tph->clear();
    tmjph->clear();
    m_yxqText.clear();
    m_scrqText.clear();
    tsl->setText(QStringLiteral("0"));
    m_batchStock = 0;
    StockBatch b;
    if (!currentBatch(b)) return;
    tph->setText(b.ph);
    tmjph->setText(b.mjph);
    m_yxqText = b.yxq;
    m_scrqText = b.scrq;
    setYxq(b.yxq);
    tdate1->setDate(storedDateOrToday(b.scrq));
    tsl->setText(QStringLiteral("1"));
    m_batchStock = b.sl;
}

void TF_Bsby_Sele::productionChanged()
{
    // Damage keeps the batch's stored dates. For overflow, each production date recomputes the
    // expiry from the shelf months and unticks "空".
    if (damage()) return;
    tyxq->setDate(expiryFrom(tdate1->date(), m_shelfMonths, isTrue(csPosrq)));
    chkYxq->setChecked(false);
}

void TF_Bsby_Sele::btnOKClick()
{
    double q = 0;
    if (!readQuantity(tsl, q)) return;
    if (damage()) {
        Msg::BoxPrompter ask;
        // The result "-" means the user declined the prompt and the dialog stays silent. Any other
        // non-empty text is a refusal to show, and an empty result lets the write go ahead.
        const QString r = damageBatchRefusal(q, m_batchStock, ask);
        if (r == QLatin1String("-")) return;
        if (!r.isEmpty()) {
            Msg::info(r);
            return;
        }
    }
    DamageLine l;
    l.entryNo = m_args.docNo;
    l.gSn = m_args.gSn;
    l.sl = q;
    l.dj = tcbj->text().trimmed().toDouble();
    l.note = tnote->text();
    l.djh2 = m_djh2;
    l.idck = m_idck;
    l.ph = tph->text();
    l.mjph = tmjph->text();
    // Damage writes the batch's expiry and production texts exactly as stored, so the line names
    // the same batch. Overflow formats them from the editors, with an empty expiry when "空" is
    // ticked.
    if (damage()) {
        l.yxq = m_yxqText;
        l.scrq = m_scrqText;
    } else {
        l.yxq = chkYxq->isChecked() ? QString() : tyxq->date().toString(expiryFormat());
        l.scrq = tdate1->date().toString(kDay);
    }
    // On a refusal the dialog stays open with the user's input.
    const QString refusal = writeDamageLine(*m_args.kind, m_args.mode, m_args.rowId, l);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    accept();
}
