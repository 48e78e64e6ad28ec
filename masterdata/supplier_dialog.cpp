/*
 * Builds the supplier dialog that the full and the short mode share, driven by supplierFields().
 * It loads a stored supplier, reads the widgets back into a SupplierEntry and hands that to the
 * mode's save. The constructor places one label and widget pair per field in two columns; the
 * short mode skips fields whose brief rule is Kept. prepare fills the type and warehouse lists and
 * resets the region panel, and load then matches the stored type and warehouse against those
 * lists. btnOKClick checks the entry, calls save and reacts to the Refusal it may throw.
 */
#include "masterdata/supplier_dialog.h"
#include "ui/date_box.h"
#include "base/clock.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "masterdata/partner_widgets.h"
#include "masterdata/tf_ghsgl_type.h"
#include "masterdata/zone_panel.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SupplierDialog::SupplierDialog(bool brief, const QString &caption, QWidget *parent) : HvForm(parent), m_brief(brief)
{
    setWindowTitle(caption);
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    lay->addLayout(g);
    int cell = 0;
    // Two pairs go on each grid row. For example, cell 0 takes row 0 columns 0-1, cell 1 takes row
    // 0 columns 2-3, and cell 2 takes row 1 columns 0-1.
    auto place = [&](QLabel *label, QWidget *w) {
        g->addWidget(label, cell / 2, (cell % 2) * 2);
        g->addWidget(w, cell / 2, (cell % 2) * 2 + 1);
        ++cell;
    };
    const bool licences = sysParams.supplierLicences;
    for (const SupplierField &f : supplierFields()) {
        // The short mode builds no widget for a field its save does not write. Those columns then
        // appear in neither edits nor dates, so load and entry() never touch them.
        if (brief && f.brief == FieldRule::Kept) continue;
        const QString col = QLatin1String(f.column);
        QString caption = QString::fromUtf8(f.caption);
        if (brief && col == QLatin1String("ghs_xkzh")) caption = QStringLiteral("经营许可证号：");
        auto *label = new QLabel(caption, this);
        labels.insert(col, label);
        QWidget *w = nullptr;
        // Type and region get a combo or an edit with a "..." button instead of a plain edit, and
        // they go into neither edits nor dates. load and entry() handle them separately.
        if (col == QLatin1String("gt_name")) {
            auto *box = new QWidget(this);
            auto *row = new QHBoxLayout(box);
            row->setContentsMargins(0, 0, 0, 0);
            comType = new KeyedCombo(box);
            comType->setObjectName(QStringLiteral("comType"));
            btnType = new QPushButton(QStringLiteral("..."), box);
            btnType->setObjectName(QStringLiteral("btnType"));
            btnType->setFixedWidth(32);
            row->addWidget(comType, 1);
            row->addWidget(btnType);
            w = box;
        } else if (col == QLatin1String("z_name")) {
            auto *box = new QWidget(this);
            auto *row = new QHBoxLayout(box);
            row->setContentsMargins(0, 0, 0, 0);
            tZone = new QLineEdit(box);
            tZone->setObjectName(QStringLiteral("tZone"));
            tZone->setMaxLength(f.maxLength);
            tZone->setPlaceholderText(QStringLiteral("不存在的地区保存后会自动加入"));
            btnZone = new QPushButton(QStringLiteral("..."), box);
            btnZone->setObjectName(QStringLiteral("btnZone"));
            btnZone->setFixedWidth(32);
            row->addWidget(tZone, 1);
            row->addWidget(btnZone);
            w = box;
        } else if (f.date) {
            auto *d = new DateBox(this);
            d->setObjectName(col);
            d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            d->setCalendarPopup(true);
            d->setMaximumDate(QDate(9999, 12, 31));
            dates.insert(col, d);
            w = d;
        } else {
            auto *e = new QLineEdit(this);
            e->setObjectName(col);
            if (f.maxLength > 0) e->setMaxLength(f.maxLength);
            edits.insert(col, e);
            w = e;
        }
        place(label, w);
        // Licence fields are hidden, not left out, when supplierLicences is off. Their widgets
        // still exist, so they still load and are still saved.
        if (f.licence && !licences) {
            label->hide();
            w->hide();
        }
        // The opening payable box sits right after the contact person. It is not in the field
        // table, so it is kept in ghs_lwje rather than in edits.
        if (col == QLatin1String("ghs_lxr")) {
            ghs_lwje = new QLineEdit(this);
            ghs_lwje->setObjectName(QStringLiteral("ghs_lwje"));
            makeAmountBox(ghs_lwje);
            place(new QLabel(QStringLiteral("期初应付："), this), ghs_lwje);
        }
    }
    Lck = new QLabel(QStringLiteral("绑定仓库："), this);
    Lck->setObjectName(QStringLiteral("Lck"));
    comCk = new KeyedCombo(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    place(Lck, comCk);
    const bool shtc = isTrue(csShtc);
    Lck->setVisible(shtc);
    comCk->setVisible(shtc);
    auto *checks = new QHBoxLayout;
    chkDefault = new QCheckBox(QStringLiteral("默认供货商"), this);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    chkForbid = new QCheckBox(QStringLiteral("禁用"), this);
    chkForbid->setObjectName(QStringLiteral("chkForbid"));
    chkJy = new QCheckBox(QStringLiteral("过期后自动禁用该供货商"), this);
    chkJy->setObjectName(QStringLiteral("chkJy"));
    // Hidden here; load still sets it from ghs_jy.
    chkJy->hide();
    checks->addWidget(chkDefault);
    checks->addWidget(chkForbid);
    checks->addWidget(chkJy);
    checks->addStretch();
    lay->addLayout(checks);
    auto *note = new QLabel(QStringLiteral("(期初应付:新增此供应商时,我方目前欠此供应商的货款金额.\r可以在往来帐款的应付款功能中输入期初金额.)"), this);
    note->setText(note->text().replace(QLatin1Char('\r'), QLatin1Char('\n'))); // the note's line break
    note->setStyleSheet(QStringLiteral("color: blue"));
    lay->addWidget(note);
    // The region panel is given tZone, and btnZone opens the panel.
    cxPanelZone = new ZonePanel(tZone, this);
    lay->addWidget(cxPanelZone);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("buttonRow"));
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("取消(Esc)"));
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &SupplierDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnType, &QPushButton::clicked, this, &SupplierDialog::btnTypeClick);
    connect(btnZone, &QPushButton::clicked, cxPanelZone, &ZonePanel::showPanel);
}

// F5 clicks OK, so it runs the same checks as a mouse click. Esc rejects the dialog, and F8 is set
// to 0 with no action.
void SupplierDialog::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    // The region panel's buttons work by mouse only; the keys stay the dialog's.
    if (key == Qt::Key_F5) {
        btnOK->click();
        key = 0;
    } else if (key == Qt::Key_F8) {
        key = 0;
    } else if (key == Qt::Key_Escape) {
        reject();
        key = 0;
    }
}

// Closing the dialog closes the shared Q_Zone dataset.
void SupplierDialog::FormClose() { dmSet(QStringLiteral("Q_Zone")).close(); }

void SupplierDialog::fillTypes()
{
    fillComboText(*comType, QStringLiteral("jxc_ghstype"), QStringLiteral("gt_name"), QStringLiteral("id"),
                  QStringLiteral("1"), QString());
}

void SupplierDialog::prepare()
{
    // Must run before load, which looks up the stored type and warehouse in these lists.
    fillTypes();
    fillPartnerWarehouses(*comCk);
    cxPanelZone->reset();
}

void SupplierDialog::btnTypeClick()
{
    // The type list is modal. When it hands a type back, the combo is refilled so that a type
    // added there can be found, and the handed-back name is selected (index -1 when it is absent).
    TF_Ghsgl_Type list(this);
    list.showModal();
    if (!list.handedBack) return;
    fillTypes();
    comType->setCurrentIndex(comType->indexOfText(list.chosen));
}

bool SupplierDialog::load(const QString &code)
{
    const ResultSet rs = openSelect(QStringLiteral("select * from jxc_ghsxx where ghs_sn=?"), {code});
    // An empty code also returns false but shows no message.
    if (rs.isEmpty()) {
        // Deleted at another workstation since the caller read it.
        if (!code.isEmpty()) Msg::info(kRowGone);
        return false;
    }
    m_code = code;
    m_id = rs.value(0, "id").toLongLong();
    // Records the stamp of the columns this mode writes, taken at load time, so the save can be
    // compared against it.
    m_seen = supplierStamp(code, m_brief);
    for (auto it = edits.begin(); it != edits.end(); ++it) it.value()->setText(rs.text(0, it.key()));
    m_loadedDateText.clear();
    m_shownDate.clear();
    for (auto it = dates.begin(); it != dates.end(); ++it) {
        const QString stored = rs.text(0, it.key());
        // Only the first 10 characters are parsed, so a value with a time part still reads as its
        // day. An empty or unparsable value shows today, and both the original text and the shown
        // date are remembered so entry() can write the original back.
        const QDate d = QDate::fromString(stored.left(10), QStringLiteral("yyyy-MM-dd"));
        it.value()->setDate(d.isValid() ? d : sysToday());
        if (!d.isValid()) {
            m_loadedDateText.insert(it.key(), stored);
            m_shownDate.insert(it.key(), it.value()->date());
        }
    }
    tZone->setText(rs.text(0, "z_name"));
    m_keptType = rs.text(0, "gt_name");
    // The type list may not hold the stored type; adding it keeps it visible and selectable.
    if (!m_keptType.isEmpty() && comType->indexOfText(m_keptType) < 0) comType->addItem(m_keptType); // shown, kept
    comType->setCurrentIndex(comType->indexOfText(m_keptType));
    // m_loadedAmount is the box's text, so newOpening compares text, not numbers. Any edit of the
    // text counts as new, even one that gives an equal amount written differently.
    ghs_lwje->setText(amountBoxText(rs.num(0, "ghs_lwje")));
    m_loadedAmount = ghs_lwje->text();
    // Flags are stored as the text True; any other value unchecks the box.
    chkDefault->setChecked(rs.text(0, "ghs_default") == QLatin1String("True"));
    chkForbid->setChecked(rs.text(0, "ghs_forbid") == QLatin1String("True"));
    chkJy->setChecked(rs.text(0, "ghs_jy") == QLatin1String("True"));
    m_keptCkSn = rs.text(0, "ck_sn");
    m_keptCkName = rs.text(0, "ck_name");
    comCk->setCurrentIndex(comCk->indexOfText(m_keptCkName));
    // The built-in partner's warehouse binding cannot be changed here.
    comCk->setEnabled(code != kBuiltInPartner);
    // When openingAmountEditable says no, the box is disabled and newOpening stays false.
    m_openingEditable = openingAmountEditable(PartnerKind::Supplier, code);
    ghs_lwje->setEnabled(m_openingEditable);
    return true;
}

SupplierEntry SupplierDialog::entry() const
{
    SupplierEntry e;
    for (auto it = edits.begin(); it != edits.end(); ++it) e.values.insert(it.key(), it.value()->text());
    for (auto it = dates.begin(); it != dates.end(); ++it) {
        // A licence without a stored date does not get today's by being opened.
        if (m_loadedDateText.contains(it.key()) && it.value()->date() == m_shownDate.value(it.key()))
            e.values.insert(it.key(), m_loadedDateText.value(it.key()));
        else
            e.values.insert(it.key(), it.value()->date().toString(QStringLiteral("yyyy-MM-dd")));
    }
    // When no type is current, the kept stored type is written, so an unlisted type survives the
    // save.
    e.values.insert(QStringLiteral("gt_name"), comType->currentIndex() >= 0 ? comType->currentText() : m_keptType);
    e.values.insert(QStringLiteral("z_name"), tZone->text());
    e.lwje = amountBoxValue(ghs_lwje);
    e.isDefault = chkDefault->isChecked();
    e.forbid = chkForbid->isChecked();
    // A keyed warehouse item wins, then the kept stored warehouse. With neither, SupplierEntry's
    // own ckSn and ckName defaults stay.
    if (comCk->currentIndex() >= 0 && comCk->hasKey(comCk->currentIndex())) {
        e.ckSn = comCk->currentKey();
        e.ckName = comCk->currentText();
    } else if (!m_keptCkSn.isEmpty()) {
        e.ckSn = m_keptCkSn;
        e.ckName = m_keptCkName;
    }
    return e;
}

void SupplierDialog::btnOKClick()
{
    const SupplierEntry e = entry();
    // A name that is empty after trimming is refused before save is called.
    if (e.values.value(QStringLiteral("ghs_name")).trimmed().isEmpty()) {
        Msg::info(kSupplierNameRequired);
        return;
    }
    // A disabled opening box is not validated, since its text is not written as a new opening.
    if (ghs_lwje->isEnabled() && !amountBoxValid(ghs_lwje)) {
        Msg::info(kOpeningPayableNotNumber);
        ghs_lwje->setFocus();
        return;
    }
    // save may throw a Refusal, and its text decides what happens next. The dialog stays open
    // except when the row is gone or was changed elsewhere, where reject closes it.
    try {
        save(e);
    } catch (const Refusal &r) {
        Msg::refused(r);
        if (r.text() == kRowGone || r.text() == kRowChangedElsewhere) {
            reject();
        } else if (r.text() == partnerSide(PartnerKind::Supplier).openingLocked) {
            m_openingEditable = false;
            ghs_lwje->setText(m_loadedAmount);
            ghs_lwje->setEnabled(false);
        } else if (r.text() == kPartnerWarehouseGone) {
            fillPartnerWarehouses(*comCk);
        }
    }
}

bool SupplierDialog::newOpening() const { return m_openingEditable && ghs_lwje->text() != m_loadedAmount; }
