/*
 * Builds the settings form from the paramControls table. Each entry becomes one widget, kept in
 * m_controls under its column name and placed on one of three tab pages; entries of page 3 go into
 * the e-mail group on the third tab. showValues writes a ParamValues into the widgets and
 * shownValues reads them back. Both walk the same table and cast by kind, so each widget's type
 * must match its entry's kind. FormActivate records the stamp of the stored parameters and shows
 * them; saveValue checks the shown values and saves them against that stamp. m_loading stops the
 * linked tick boxes from rewriting each other while values load.
 */
#include "shell/tf_xtcs.h"
#include "base/paths.h"
#include "books/login_state.h"
#include "ui/desktop_open.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace
{
QWidget *makeControl(const ParamControl &c, QWidget *parent)
{
    // Check and IntCheck widgets carry their caption inside the box; for the other kinds the
    // caller sets the caption as a form label.
    const QString name = QLatin1String(c.column), caption = QString::fromUtf8(c.caption);
    QWidget *w = nullptr;
    switch (c.kind) {
    case ParamKind::Text: {
        auto *e = new QLineEdit(parent);
        // For text entries maxLen limits how many characters can be typed.
        e->setMaxLength(c.maxLen);
        if (name == QLatin1String("e_sqpwd")) e->setEchoMode(QLineEdit::Password);
        w = e;
        break;
    }
    case ParamKind::List: {
        auto *b = new QComboBox(parent);
        for (const char *i : c.items) b->addItem(QString::fromUtf8(i));
        w = b;
        break;
    }
    case ParamKind::Check:
    case ParamKind::IntCheck:
        w = new QCheckBox(caption, parent);
        break;
    case ParamKind::Int: {
        auto *s = new QSpinBox(parent);
        // For number entries maxLen is the upper bound and minValue the lower bound; for example,
        // minValue 0 and maxLen 6 allow 0 through 6.
        s->setRange(c.minValue, c.maxLen);
        w = s;
        break;
    }
    case ParamKind::Decimal: {
        auto *s = new QDoubleSpinBox(parent);
        // Decimal entries always show and return four decimal places, whatever their range.
        s->setDecimals(4);
        s->setRange(c.minValue, c.maxLen);
        w = s;
        break;
    }
    }
    // The object name is the column name, so the widget can also be found by name through
    // findChild.
    w->setObjectName(name);
    return w;
}

// Tick boxes whose sentence a number finishes ("合计金额保留" [2]
// "位小数，单价位数不变"): the box, the number and the rest of the sentence
// stand on one row where the number comes in the table.
const struct {
    // check is the column of the tick box; number is the column of the number that finishes its
    // sentence.
    const char *check, *number;
} kSentences[] = {{"cs_zjews", "cs_jews"}, {"cs_cs015", "cs_cs005"}, {"cs_cs019", "cs_cs006"}};

// Returns the number column paired with a tick-box column, or null when the column starts no
// sentence; qstrcmp compares the text, not the pointers.
const char *sentenceNumberOf(const char *check)
{
    for (const auto &s : kSentences)
        if (qstrcmp(s.check, check) == 0) return s.number;
    return nullptr;
}
// Does the reverse lookup: from a number column to its tick box, or null.
const char *sentenceCheckOf(const char *number)
{
    for (const auto &s : kSentences)
        if (qstrcmp(s.number, number) == 0) return s.check;
    return nullptr;
}
} // namespace

TF_Xtcs::TF_Xtcs(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Xtcs"));
    setWindowTitle(QStringLiteral("系统设置"));
    resize(820, 640);
    auto *lay = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    lay->addWidget(pages, 1);

    QWidget *page[3];
    QFormLayout *forms[3];
    QGridLayout *checks[3];
    // Counts the tick boxes already placed in each page's two-column grid, so the next box goes to
    // the next free cell.
    int checkCount[3] = {0, 0, 0};
    const char *titles[3] = {"公司信息", "系统参数", "POS参数"};
    // Each page has a form layout for captioned rows above a grid of tick boxes, all inside a
    // scroll area.
    for (int p = 0; p < 3; ++p) {
        auto *scroll = new QScrollArea(pages);
        scroll->setWidgetResizable(true);
        page[p] = new QWidget;
        auto *pl = new QVBoxLayout(page[p]);
        forms[p] = new QFormLayout;
        checks[p] = new QGridLayout;
        pl->addLayout(forms[p]);
        pl->addLayout(checks[p]);
        scroll->setWidget(page[p]);
        pages->addTab(scroll, QString::fromUtf8(titles[p]));
    }
    // The group is added to the third page after its form and grid layouts, so it sits below them.
    grpEmail = new QGroupBox(QStringLiteral("邮件自动发送    只有系统管理员可以使用"), page[2]);
    grpEmail->setObjectName(QStringLiteral("grpEmail"));
    auto *emailForm = new QFormLayout(grpEmail);
    page[2]->layout()->addWidget(grpEmail);
    btnSmtp = new QToolButton(grpEmail);
    btnSmtp->setObjectName(QStringLiteral("btnSmtp"));
    btnSmtp->setText(QStringLiteral("..."));
    btnSmtp->setPopupMode(QToolButton::InstantPopup);
    auto *smtpMenu = new QMenu(btnSmtp);
    // Each item copies its host into e_smtp. The lookup happens when the item is clicked, because
    // e_smtp is only created in the loop below.
    for (const SmtpHost &h : smtpHosts()) {
        const QString host = QLatin1String(h.host);
        smtpMenu->addAction(QString::fromUtf8(h.item), this, [this, host] {
            static_cast<QLineEdit *>(control(QStringLiteral("e_smtp")))->setText(host);
        });
    }
    btnSmtp->setMenu(smtpMenu);

    for (const ParamControl &c : paramControls()) {
        // Entries of page 3 go into the e-mail group on the third tab. Other page values index the
        // tabs directly, so they must be 0, 1 or 2.
        const int p = c.page == 3 ? 2 : c.page;
        QWidget *w = makeControl(c, c.page == 3 ? static_cast<QWidget *>(grpEmail) : page[p]);
        m_controls.insert(QLatin1String(c.column), w);
        const bool box = c.kind == ParamKind::Check || c.kind == ParamKind::IntCheck;
        if (c.page == 3) {
            if (box) {
                emailForm->addRow(w);
            } else if (QLatin1String(c.column) == QLatin1String("e_smtp")) {
                // The server field and its menu button share one row layout. The layout is kept so
                // that emailTypeChanged can find the row's label through labelForField.
                m_smtpRow = new QHBoxLayout;
                m_smtpRow->addWidget(w);
                m_smtpRow->addWidget(btnSmtp);
                emailForm->addRow(QString::fromUtf8(c.caption), m_smtpRow);
            } else {
                emailForm->addRow(QString::fromUtf8(c.caption), w);
            }
            continue;
        }
        // The tick box is placed later, when its number entry comes up, by fetching it from
        // m_controls. For this to work, the table must list a sentence's box before its number.
        if (sentenceNumberOf(c.column)) continue; // placed with its number
        if (const char *check = sentenceCheckOf(c.column)) {
            auto *row = new QHBoxLayout;
            row->addWidget(m_controls.value(QLatin1String(check)));
            row->addWidget(w);
            // The number entry's caption is the rest of the sentence, shown after the number.
            auto *rest = new QLabel(QString::fromUtf8(c.caption), page[p]);
            rest->setObjectName(QStringLiteral("l_") + QLatin1String(c.column));
            row->addWidget(rest);
            row->addStretch();
            forms[p]->addRow(row);
            continue;
        }
        if (box) {
            // Tick boxes fill two columns, left then right. For example, the fifth box on a page
            // (count 4) goes to row 2, column 0.
            checks[p]->addWidget(w, checkCount[p] / 2, checkCount[p] % 2);
            ++checkCount[p];
        } else {
            forms[p]->addRow(QString::fromUtf8(c.caption), w);
        }
    }
    auto *how = new QLabel(QStringLiteral("<a href=\"#\">如何申请邮箱授权密码</a>"), grpEmail);
    how->setObjectName(QStringLiteral("lblHow"));
    emailForm->addRow(how);
    connect(how, &QLabel::linkActivated, this,
            [] { openWithDesktop(QUrl::fromLocalFile(exeDir() + QStringLiteral("readme3.htm"))); });

    auto *bar = new QHBoxLayout;
    btnDefault = addButton(this, bar, "btnDefault", QStringLiteral("恢复默认系统设置"));
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("取消(Esc)"));
    lay->addLayout(bar);

    // linked boxes: binding everyone to warehouses needs the operators bound
    auto *cgyh = static_cast<QCheckBox *>(control(QStringLiteral("cs_cgyh")));
    auto *shtc = static_cast<QCheckBox *>(control(QStringLiteral("cs_shtc")));
    // Unticking cs_cgyh unticks cs_shtc, and ticking cs_shtc ticks cs_cgyh. After user edits,
    // cs_shtc is therefore never on while cs_cgyh is off. m_loading skips both rules so stored
    // values show as they are.
    connect(cgyh, &QCheckBox::toggled, this, [this, shtc](bool on) {
        if (!m_loading && !on) shtc->setChecked(false);
    });
    connect(shtc, &QCheckBox::toggled, this, [this, cgyh](bool on) {
        if (!m_loading && on) cgyh->setChecked(true);
    });
    // A change of e-mail type shows or hides the server and password rows.
    connect(static_cast<QComboBox *>(control(QStringLiteral("e_lx"))), &QComboBox::currentIndexChanged, this,
            &TF_Xtcs::emailTypeChanged);
    connect(btnOK, &QPushButton::clicked, this, &TF_Xtcs::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDefault, &QPushButton::clicked, this, &TF_Xtcs::btnDefaultClick);
}

void TF_Xtcs::showValues(const ParamValues &v)
{
    // Lists store the index of the selected item; IntCheck boxes are ticked only for the value 1.
    m_loading = true;
    for (const ParamControl &c : paramControls()) {
        QWidget *w = control(QLatin1String(c.column));
        const QVariant val = v.value(QLatin1String(c.column));
        switch (c.kind) {
        case ParamKind::Text:
            static_cast<QLineEdit *>(w)->setText(val.toString());
            break;
        case ParamKind::List:
            static_cast<QComboBox *>(w)->setCurrentIndex(val.toInt());
            break;
        case ParamKind::Check:
            static_cast<QCheckBox *>(w)->setChecked(val.toBool());
            break;
        case ParamKind::IntCheck:
            static_cast<QCheckBox *>(w)->setChecked(val.toInt() == 1);
            break;
        case ParamKind::Int:
            static_cast<QSpinBox *>(w)->setValue(val.toInt());
            break;
        case ParamKind::Decimal:
            static_cast<QDoubleSpinBox *>(w)->setValue(val.toDouble());
            break;
        }
    }
    m_loading = false;
    // Called directly because setting the combo to the index it already has emits no change, which
    // would leave the rows' visibility stale.
    emailTypeChanged();
}

// Mirrors showValues: lists give their index, and IntCheck boxes give 1 or 0 rather than a bool.
ParamValues TF_Xtcs::shownValues() const
{
    ParamValues v;
    for (const ParamControl &c : paramControls()) {
        QWidget *w = control(QLatin1String(c.column));
        QVariant val;
        switch (c.kind) {
        case ParamKind::Text:
            val = static_cast<QLineEdit *>(w)->text();
            break;
        case ParamKind::List:
            val = static_cast<QComboBox *>(w)->currentIndex();
            break;
        case ParamKind::Check:
            val = static_cast<QCheckBox *>(w)->isChecked();
            break;
        case ParamKind::IntCheck:
            val = static_cast<QCheckBox *>(w)->isChecked() ? 1 : 0;
            break;
        case ParamKind::Int:
            val = static_cast<QSpinBox *>(w)->value();
            break;
        case ParamKind::Decimal:
            val = static_cast<QDoubleSpinBox *>(w)->value();
            break;
        }
        v.insert(QLatin1String(c.column), val);
    }
    return v;
}

void TF_Xtcs::emailTypeChanged()
{
    // the public mailbox needs no server and no password
    const bool own = static_cast<QComboBox *>(control(QStringLiteral("e_lx")))->currentIndex() != 2;
    // For index 2 this hides the server field, its menu button, the password and their labels;
    // every other index shows them. The server label is found through m_smtpRow, because that
    // label belongs to the row layout and not to the edit.
    auto *f = static_cast<QFormLayout *>(grpEmail->layout());
    QWidget *pwd = control(QStringLiteral("e_sqpwd"));
    for (QWidget *w : {control(QStringLiteral("e_smtp")), static_cast<QWidget *>(btnSmtp), pwd}) w->setVisible(own);
    if (QWidget *l = f->labelForField(m_smtpRow)) l->setVisible(own);
    if (QWidget *l = f->labelForField(pwd)) l->setVisible(own);
}

void TF_Xtcs::FormActivate()
{
    // Only the administrator role sees the e-mail group.
    grpEmail->setVisible(roleSn == kAdminRole);
    pages->setCurrentIndex(0);
    // The stamp is taken before the read, so any save by another workstation after this point
    // makes saveParams report a change.
    m_seen = paramsStamp();
    showValues(readParams());
}

bool TF_Xtcs::saveValue()
{
    ParamValues v = shownValues();
    // An empty refusal means the values passed the checks; otherwise the message is shown and
    // nothing is saved.
    const QString refusal = paramsRefusal(v);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return false;
    }
    if (const QString changed = saveParams(v, m_seen); !changed.isEmpty()) {
        Msg::info(changed);
        // Closing as rejected, and returning false, keeps btnOKClick from accepting the form.
        reject(); // to be opened again on the stored parameters
        return false;
    }
    return true;
}

void TF_Xtcs::btnOKClick()
{
    if (saveValue()) accept();
}

void TF_Xtcs::btnDefaultClick()
{
    if (!Msg::yesNo(QStringLiteral("您的操作要恢复系统默认设置，确认吗？"))) return;
    restoreDefaultParams();
    // Reactivating also takes a fresh stamp, so the restored values are not later mistaken for
    // another workstation's save; the form then shows the second tab.
    FormActivate();
    pages->setCurrentIndex(1);
    Msg::info(QStringLiteral("默认系统设置已恢复！"));
}
