/*
 * Runs the bulk SMS form. Its first tab builds a batch of members under one document number
 * (m_djh) and this operator's name, then sends the typed text to each of them. Its second tab
 * queries the message history in jxc_smshy for a date range and a key, and offers delete, delete
 * all, export, resend and the settings dialog. Sending is asynchronous and strictly one at a time:
 * btnSendClick snapshots the rows into m_run, then sendNext and the send callback (recordOutcome,
 * then sendNext again) walk them until finishSending summarises and opens a fresh batch. m_filling
 * silences the date and tab handlers while the code itself fills fields. m_sending blocks closing,
 * and m_closeAfterSending lets a save-on-close finish first.
 */
#include "members/tf_sms.h"
#include "books/card_numbers.h"
#include "base/clock.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/serials.h"
#include "members/number_edits.h"
#include "members/sms_messages.h"
#include "ui/widget_kit.h"
#include "members/sms_send.h"
#include "members/tf_sms_cs.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/date_ranges.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

TF_Sms *F_Sms = nullptr;

using members::dayText;

namespace {
// Each accessor fetches a named dataset through dmSet. The three grids below are bound to these
// same datasets.
Dataset &qSms() { return dmSet(QStringLiteral("Q_Sms")); }
Dataset &qSmsList() { return dmSet(QStringLiteral("Q_SmsList")); }
Dataset &qPicker() { return dmSet(QStringLiteral("Q_GoodsThxs")); }
using members::smsHasOutcome;
} // namespace

TF_Sms::TF_Sms(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Sms"));
    setWindowTitle(QStringLiteral("发送短信"));
    resize(1000, 600);
    auto *lay = new QVBoxLayout(this);
    cxTab = new QTabWidget(this);
    cxTab->setObjectName(QStringLiteral("cxTab"));
    lay->addWidget(cxTab);

    auto *p1 = new QWidget(cxTab);
    p1->setObjectName(QStringLiteral("cxTab1"));
    auto *l1 = new QVBoxLayout(p1);
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("短信单号："), p1));
    ldjh = new QLabel(p1);
    ldjh->setObjectName(QStringLiteral("ldjh"));
    head->addWidget(ldjh);
    head->addWidget(new QLabel(QStringLiteral("发送日期："), p1));
    tdate = dateEdit(p1, "tdate");
    head->addWidget(tdate);
    head->addStretch();
    lprogress = new QLabel(p1);
    lprogress->setObjectName(QStringLiteral("lprogress"));
    head->addWidget(lprogress);
    l1->addLayout(head);

    pickerPanel = new QWidget(p1);
    pickerPanel->setObjectName(QStringLiteral("pickerPanel"));
    auto *pl = new QVBoxLayout(pickerPanel);
    auto *prow = new QHBoxLayout;
    prow->addWidget(new QLabel(QStringLiteral("查找会员(F2)："), pickerPanel));
    tkeyHy = new QLineEdit(pickerPanel);
    tkeyHy->setObjectName(QStringLiteral("tkeyHy"));
    dropTypedChars(tkeyHy);
    prow->addWidget(tkeyHy, 1);
    prow->addWidget(new QLabel(QStringLiteral("按住[Shift]键可以多选"), pickerPanel));
    QPushButton *hyOK = new QPushButton(QStringLiteral("确定(F5)"), pickerPanel);
    hyOK->setObjectName(QStringLiteral("btnHyOK"));
    QPushButton *hyExit = new QPushButton(QStringLiteral("退出(Esc)"), pickerPanel);
    hyExit->setObjectName(QStringLiteral("btnHyExit"));
    prow->addWidget(hyOK);
    prow->addWidget(hyExit);
    pl->addLayout(prow);
    gridHy = new DataGrid(pickerPanel);
    gridHy->setObjectName(QStringLiteral("gridHy"));
    gridHy->setDataset(&qPicker());
    // Multi-select lets pickerOK add every row returned by selectedRows in one step.
    gridHy->setMultiSelect(true);
    for (const auto &c : {std::pair{"hy_bh", "会员编号"}, std::pair{"hy_name", "会员姓名"},
                          std::pair{"hy_mobile", "会员手机"}, std::pair{"hy_sr", "会员生日"},
                          std::pair{"hy_address", "地址"}})
        gridHy->addColumn(QLatin1String(c.first), QString::fromUtf8(c.second), 90);
    gridHy->columnsChanged();
    pl->addWidget(gridHy);
    l1->addWidget(pickerPanel);
    // The picker stays hidden until btnAddClick shows it. FormKeyDown routes F2, F5 and Esc by
    // whether the picker is visible.
    pickerPanel->hide();

    gridSms = new DataGrid(p1);
    gridSms->setObjectName(QStringLiteral("gridSms"));
    gridSms->setDataset(&qSms());
    for (const auto &c : {std::pair{"gl_djh", "单据号"}, std::pair{"hy_bh", "会员编号"}, std::pair{"hy_name", "会员姓名"},
                          std::pair{"hy_mobile", "会员手机"}, std::pair{"hy_sr", "会员生日"},
                          std::pair{"hy_address", "地址"}, std::pair{"sms_zt", "发送结果"}})
        gridSms->addColumn(QLatin1String(c.first), QString::fromUtf8(c.second), 100);
    // The footer of the number column shows the row count of the batch.
    gridSms->column(QStringLiteral("gl_djh"))->footer = GridColumn::Summary::Count;
    gridSms->column(QStringLiteral("gl_djh"))->footerPrefix = QStringLiteral("记录数：");
    gridSms->columnsChanged();
    l1->addWidget(gridSms, 1);
    l1->addWidget(new QLabel(QStringLiteral("短信内容："), p1));
    tnote = new QPlainTextEdit(p1);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaximumHeight(80);
    l1->addWidget(tnote);
    auto *bar1 = new QHBoxLayout;
    bar1->addStretch();
    QPushButton *add = addButton(this, bar1, "btnAdd", QStringLiteral("添加会员(F2)"));
    QPushButton *dele = addButton(this, bar1, "btnDele", QStringLiteral("删除"));
    btnSend = addButton(this, bar1, "btnSend", QStringLiteral("发送(F5)"));
    btnStop = addButton(this, bar1, "btnStop", QStringLiteral("停止发送"));
    // Stop is enabled only while a run is going. btnSendClick turns it on, and btnStopClick and
    // finishSending turn it off.
    btnStop->setEnabled(false);
    QPushButton *exit1 = addButton(this, bar1, "btnExit", QStringLiteral("退出(Esc)"));
    l1->addLayout(bar1);
    cxTab->addTab(p1, QStringLiteral("发送短信"));

    auto *p2 = new QWidget(cxTab);
    p2->setObjectName(QStringLiteral("cxTab2"));
    auto *l2 = new QVBoxLayout(p2);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(new QLabel(QStringLiteral("查询日期："), p2));
    d1 = dateEdit(p2, "d1");
    d2 = dateEdit(p2, "d2");
    row2->addWidget(d1);
    row2->addWidget(new QLabel(QStringLiteral("至"), p2));
    row2->addWidget(d2);
    comPreset = new QComboBox(p2);
    comPreset->setObjectName(QStringLiteral("comPreset"));
    fillDatePresets(comPreset);
    row2->addWidget(comPreset);
    row2->addWidget(new QLabel(QStringLiteral("会员姓名/编号/简码/手机/单据号/短信内容："), p2));
    tkey2 = new QLineEdit(p2);
    tkey2->setObjectName(QStringLiteral("tkey2"));
    dropTypedChars(tkey2);
    row2->addWidget(tkey2, 1);
    QPushButton *search = addButton(this, row2, "btnSearch", QStringLiteral("查询(F2)"));
    l2->addLayout(row2);
    gridList = new DataGrid(p2);
    gridList->setObjectName(QStringLiteral("gridList"));
    gridList->setDataset(&qSmsList());
    for (const auto &c : {std::pair{"gl_djh", "单据号"}, std::pair{"hy_bh", "会员编号"}, std::pair{"hy_name", "会员姓名"},
                          std::pair{"hy_mobile", "会员手机"}, std::pair{"sms_rq", "发送时间"},
                          std::pair{"sms_zt", "发送结果"}, std::pair{"sms_note", "短信内容"}, std::pair{"a_name", "操作员"}})
        gridList->addColumn(QLatin1String(c.first), QString::fromUtf8(c.second), 110);
    gridList->column(QStringLiteral("gl_djh"))->footer = GridColumn::Summary::Count;
    gridList->column(QStringLiteral("gl_djh"))->footerPrefix = QStringLiteral("记录数：");
    gridList->columnsChanged();
    l2->addWidget(gridList, 1);
    auto *bar2 = new QHBoxLayout;
    bar2->addStretch();
    QPushButton *dele2 = addButton(this, bar2, "btnDele2", QStringLiteral("删除"));
    QPushButton *deleAll = addButton(this, bar2, "btnDeleAll", QStringLiteral("删除全部"));
    QPushButton *out = addButton(this, bar2, "btnOut", QStringLiteral("导出"));
    QPushButton *cs = addButton(this, bar2, "btnCs", QStringLiteral("短信参数"));
    QPushButton *resend = addButton(this, bar2, "btnResend", QStringLiteral("重发短信"));
    QPushButton *exit2 = addButton(this, bar2, "btnExit2", QStringLiteral("退出"));
    l2->addLayout(bar2);
    cxTab->addTab(p2, QStringLiteral("已发短信"));

    connect(add, &QPushButton::clicked, this, &TF_Sms::btnAddClick);
    connect(dele, &QPushButton::clicked, this, &TF_Sms::btnDeleClick);
    connect(btnSend, &QPushButton::clicked, this, [this] { btnSendClick(); });
    connect(btnStop, &QPushButton::clicked, this, &TF_Sms::btnStopClick);
    // reject goes through done(), so Esc or Exit can still refuse to close, or ask to save the
    // batch.
    connect(exit1, &QPushButton::clicked, this, &QDialog::reject);
    connect(hyOK, &QPushButton::clicked, this, &TF_Sms::pickerOK);
    connect(hyExit, &QPushButton::clicked, pickerPanel, &QWidget::hide);
    connect(tkeyHy, &QLineEdit::textChanged, this, &TF_Sms::pickerSearch);
    connect(tdate, &QDateEdit::dateChanged, this, &TF_Sms::dateChanged);
    connect(search, &QPushButton::clicked, this, &TF_Sms::searchHistory);
    // Picking a preset rewrites d1 and d2, then reruns the history query at once.
    connect(comPreset, &QComboBox::activated, this, [this] {
        applyDatePreset(comPreset, d1, d2);
        searchHistory();
    });
    connect(dele2, &QPushButton::clicked, this, &TF_Sms::btnDele2Click);
    connect(deleAll, &QPushButton::clicked, this, &TF_Sms::btnDeleAllClick);
    connect(out, &QPushButton::clicked, this, &TF_Sms::btnOutClick);
    connect(cs, &QPushButton::clicked, this, &TF_Sms::btnCsClick);
    connect(resend, &QPushButton::clicked, this, &TF_Sms::btnResendClick);
    connect(exit2, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxTab, &QTabWidget::currentChanged, this, [this](int i) {
        // Showing the history tab refreshes it. FormActivate switches to tab 0 under m_filling, so
        // no query runs then.
        if (!m_filling && i == 1) searchHistory();
    });
}

void TF_Sms::newBatch()
{
    // m_filling makes dateChanged ignore the setDate below. Without it, the old batch would be
    // redated before the new number is taken.
    m_filling = true;
    tnote->setPlainText(kSmsDefaultText);
    tdate->setDate(sysToday());
    // The new number comes from jxc_smshy.gl_djh, with the prefix "SM" and today's date.
    m_djh = nextDocNoToday(QStringLiteral("jxc_smshy"), QStringLiteral("gl_djh"), QStringLiteral("SM"));
    ldjh->setText(m_djh);
    lprogress->clear();
    m_filling = false;
    // Loads any unsent rows this operator already holds under the new number.
    reopenBatch();
}

void TF_Sms::reopenBatch()
{
    // Without an outcome column, an empty sms_zt is selected so the grid's result column still
    // finds a field.
    const QString zt = smsHasOutcome() ? QStringLiteral("a.sms_zt") : QStringLiteral("'' as sms_zt");
    // Only rows of this number, this operator (adminName) and not yet sent (sms_rq empty or null)
    // are read. hy_zhje and hy_jf are read because sendNext fills the {czkje} and {zjf}
    // placeholders from them.
    qSms().open(QStringLiteral("select a.id,a.gl_djh,a.hy_sn,a.hy_mobile,%1,b.hy_bh,b.hy_name,b.hy_sr,b.hy_address,"
                               "b.hy_zhje,b.hy_jf from jxc_smshy a join jxc_hyxx b on a.hy_sn=b.hy_sn where a.gl_djh=? "
                               "and a.a_name=? and coalesce(a.sms_rq,'')='' order by a.id")
                    .arg(zt),
                {m_djh, adminName});
}

void TF_Sms::FormActivate()
{
    // Keeps the tab and date resets from firing searchHistory or dateChanged.
    m_filling = true;
    cxTab->setCurrentIndex(0);
    pickerPanel->hide();
    tkeyHy->clear();
    const QDate today = sysToday();
    // History defaults to the first of the current month through today.
    d1->setDate(QDate(today.year(), today.month(), 1));
    d2->setDate(today);
    tkey2->clear();
    m_filling = false;
    newBatch();
    // Loads the picker with an empty key, which matches every eligible member.
    pickerSearch();
    // Requires one settings row with both a user and a password. If there is none, the operator is
    // told and the settings dialog opens straight away.
    if (db().scalar(QStringLiteral("select 1 from jxc_smscs where sms_user<>'' and sms_pwd<>'' limit 1")).isEmpty()) {
        Msg::info(QStringLiteral("您还没有定义短信参数，\r\n\r\n要在发送短信之前定义短信参数！"));
        btnCsClick();
    }
}

void TF_Sms::FormClose()
{
    // Releases all three datasets when the form closes.
    for (Dataset *d : {&qSms(), &qSmsList(), &qPicker()}) d->close();
}

void TF_Sms::done(int r)
{
    // The window stays while a batch goes out: it closes once stopped.
    if (m_sending) {
        // A close during a run is refused. The operator must stop it first.
        Msg::info(QStringLiteral("正在发送短信，请先停止发送！"));
        return;
    }
    // The save prompt appears only when the batch has rows.
    if (!m_djh.isEmpty() && qSms().isActive() && qSms().recordCount() > 0) {
        const Msg::Answer a = Msg::yesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"));
        if (a == Msg::Answer::Cancel) return;
        if (a == Msg::Answer::Yes) {
            // Closes when the batch has gone.
            m_closeAfterSending = btnSendClick();
            return;
        } else {
            // No throws the batch's rows away, and the window then closes.
            members::discardSmsBatch(m_djh);
            qSms().close();
        }
    }
    HvForm::done(r);
}

void TF_Sms::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (!pickerPanel->isVisible()) {
        // Both pages name F2 and F5: the page shown decides.
        if (key == Qt::Key_F5 && cxTab->currentIndex() == 0) {
            btnSendClick();
            // Setting key to 0 consumes the key so HvForm does nothing more with it.
            key = 0;
        } else if (key == Qt::Key_F2) {
            if (cxTab->currentIndex() == 0)
                btnAddClick();
            else
                searchHistory();
            key = 0;
        }
        return;
    }
    // With the picker open, F5 confirms the picked members, Esc hides only the picker, and F2
    // returns focus to its search box.
    if (key == Qt::Key_F5) {
        pickerOK();
        key = 0;
    } else if (key == Qt::Key_Escape) {
        pickerPanel->hide();
        key = 0;
    } else if (key == Qt::Key_F2) {
        tkeyHy->setFocus();
        key = 0;
    }
}

void TF_Sms::btnAddClick()
{
    cxTab->setCurrentIndex(0);
    pickerPanel->show();
    tkeyHy->setFocus();
}

void TF_Sms::pickerSearch()
{
    // The key is wrapped in % for a substring match. An empty box gives "%%", which matches all.
    const QString k = QLatin1Char('%') + tkeyHy->text().trimmed() + QLatin1Char('%');
    // Only members with a nonzero hy_status and a non-empty mobile are offered, and hy_sn '100001'
    // is left out.
    qPicker().open(QStringLiteral("select hy_sn,hy_bh,hy_name,hy_mobile,hy_sr,hy_address,hy_jm from jxc_hyxx where "
                                  "coalesce(hy_status,0)<>0 and hy_sn<>'100001' and coalesce(hy_mobile,'')<>'' and "
                                  "(hy_name like ? or hy_jm like ? or hy_sn like ? or hy_bh like ? or hy_mobile like ? or "
                                  "hy_address like ?) order by hy_sn"),
                   {k, k, k, k, k, k});
}

void TF_Sms::pickerOK()
{
    const QList<int> rows = gridHy->selectedRows();
    if (rows.isEmpty()) {
        Msg::info(QStringLiteral("请选择会员！"));
        return;
    }
    QStringList codes;
    // Takes hy_sn from each selected row. The codes are sorted before they are added.
    for (int r : rows) codes << qPicker().textAt(r, QStringLiteral("hy_sn"));
    codes.sort();
    // Adding members may give the batch a different number, so the returned number replaces m_djh.
    takeNumber(members::addSmsMembers(m_djh, dayText(tdate), codes));
    // Reloads the grid so the added members show before the picker closes.
    reopenBatch();
    pickerPanel->hide();
}

void TF_Sms::btnDeleClick()
{
    if (gridSms->rowCount() == 0 || qSms().currentRow() < 0) return;
    if (Msg::yesNoCancel(QStringLiteral("您确定要删除当前选中的会员吗！")) == Msg::Answer::No) return;
    // Removes the batch row by its id, then reloads the batch.
    members::removeSmsMember(qSms().value(QStringLiteral("id")));
    reopenBatch();
}

void TF_Sms::takeNumber(const QString &no)
{
    m_djh = no;
    ldjh->setText(m_djh);
}

void TF_Sms::dateChanged()
{
    // Skips changes made by code and any change before a batch number exists.
    if (m_filling || m_djh.isEmpty()) return;
    // Only the operator's batch being composed moves to the new number.
    takeNumber(members::redateSmsBatch(m_djh, dayText(tdate)));
    reopenBatch();
}

bool TF_Sms::btnSendClick()
{
    // A closed dataset counts as an empty batch.
    const int n = qSms().isActive() ? qSms().recordCount() : 0;
    if (n == 0) {
        Msg::info(QStringLiteral("单据中会员信息，不能保存！"));
        return false;
    }
    const QString text = tnote->toPlainText().trimmed();
    // The untouched default greeting counts as no content.
    if (text.isEmpty() || text == kSmsDefaultText) {
        Msg::info(QStringLiteral("请输入短信内容！"));
        return false;
    }
    // smsUser and smsPwd are the loaded account values. Saving in the settings dialog refreshes
    // them through loadSmsParams.
    if (smsUser.trimmed().isEmpty() || smsPwd.isEmpty()) {
        Msg::info(QStringLiteral("您还没有定义短信参数，\r\n\r\n请在“已发短信”界面定义短信参数！"));
        return false;
    }
    // Marks the batch as sending under its final number, with the text and the count n.
    takeNumber(members::startSmsBatch(m_djh, dayText(tdate), text, n));
    m_run = Run();
    // The run walks its own ResultSet, so the rows it sends stay fixed while qSms is reopened or
    // closed.
    m_run.rows = qSms().result();
    m_run.text = text;
    m_sending = true;
    btnSend->setEnabled(false);
    btnStop->setEnabled(true);
    // Only the first message goes here. The method returns while the rest follow from the send
    // callbacks.
    sendNext();
    return true;
}

// One message at a time, beside the window; its outcome is written before
// the next one leaves, so a run cut short leaves every sent message on record.
void TF_Sms::sendNext()
{
    const ResultSet &rows = m_run.rows;
    const int r = m_run.next;
    // Ends the run when Stop was pressed or every row has had its callback.
    if (m_run.stop || r >= rows.rowCount()) {
        finishSending();
        return;
    }
    // Progress is one-based. For example, the third of ten rows shows 3/10.
    lprogress->setText(QStringLiteral("正在发送：%1/%2").arg(r + 1).arg(rows.rowCount()));
    // Placeholders in the typed text are replaced with this member's values, one message per row.
    const QString msg = sms::fillTemplate(m_run.text, {{QStringLiteral("{hyname}"), rows.text(r, "hy_name")},
                                                       {QStringLiteral("{hybh}"), rows.text(r, "hy_bh")},
                                                       {QStringLiteral("{hysr}"), rows.text(r, "hy_sr")},
                                                       {QStringLiteral("{czkje}"), rows.text(r, "hy_zhje")},
                                                       {QStringLiteral("{zjf}"), rows.text(r, "hy_jf")}});
    const QString mobile = rows.text(r, "hy_mobile");
    const QVariant id = rows.value(r, "id");
    // The attempt is on record before the request leaves: a run killed
    // meanwhile leaves the message in the history as "发送结果未知".
    try {
        members::recordSmsMessage(id, msg, sms::kUnknownOutcome);
    } catch (const SqlError &e) {
        // If even the first record fails, nothing is sent for this row, and finishSending counts
        // it among the rows left.
        m_run.stop = true;
        m_run.error = e.message();
        finishSending();
        return;
    }
    // The QPointer lets a callback arriving after the form is destroyed do nothing.
    QPointer<TF_Sms> self(this);
    sms::sendSmsAsync(msg, mobile, [self, id, msg, mobile](const sms::Result &res) {
        if (!self) return;
        self->recordOutcome(id, msg, mobile, res);
        // next advances only after the outcome is written, so left in finishSending counts just
        // the rows never answered.
        ++self->m_run.next;
        self->sendNext();
    });
}

void TF_Sms::recordOutcome(const QVariant &id, const QString &msg, const QString &mobile, const sms::Result &res)
{
    // Each answer lands in exactly one of four counters. sent() is checked before the outcome
    // values.
    if (res.sent())
        ++m_run.ok;
    else if (res.outcome == sms::Outcome::Failed)
        ++m_run.failed;
    else if (res.outcome == sms::Outcome::Unknown)
        ++m_run.unknown;
    else
        ++m_run.unsent;
    try {
        // Overwrites the provisional outcome with the real one. A reason with the mobile number is
        // stored only when sending failed.
        members::recordSmsMessage(id, msg, res.statusText(),
                                  res.failed() ? QStringLiteral("短信发送失败：") + mobile + QStringLiteral("，") + res.reason
                                               : QString());
    } catch (const SqlError &e) {
        // The book is locked or gone: no further message leaves unrecorded.
        m_run.stop = true;
        m_run.error = e.message();
    }
}

void TF_Sms::btnStopClick()
{
    if (!m_sending) return;
    // The message already in flight still completes. Its callback then sees stop in sendNext and
    // ends the run.
    m_run.stop = true;
    btnStop->setEnabled(false);
    lprogress->setText(lprogress->text() + QStringLiteral("（正在停止）"));
}

void TF_Sms::finishSending()
{
    // Counts rows that got no answer. For example, 10 rows stopped after 4 answers leave 6.
    const int left = m_run.rows.rowCount() - m_run.next;
    if (left > 0) {
        // Stopped: the messages not sent leave the batch, as an unsent batch does.
        try {
            // A failure to drop the unsent rows is ignored, so the summary and reset still happen.
            members::dropUnsentSms(m_djh);
        } catch (const SqlError &) {
        }
    }
    QString summary = QStringLiteral("短信发送完成：成功 %1 个，失败 %2 个").arg(m_run.ok).arg(m_run.failed);
    // The heading says stopped instead of complete when rows were left. Nonzero extra counts and
    // any database error are then appended.
    if (left > 0) summary = QStringLiteral("短信发送已停止：成功 %1 个，失败 %2 个").arg(m_run.ok).arg(m_run.failed);
    if (m_run.unknown > 0) summary += QStringLiteral("，结果未知 %1 个").arg(m_run.unknown);
    if (m_run.unsent > 0) summary += QStringLiteral("，未发送 %1 个").arg(m_run.unsent);
    if (left > 0) summary += QStringLiteral("，停止后未发送 %1 个").arg(left);
    if (!m_run.error.isEmpty()) summary += QStringLiteral("\r\n") + m_run.error;
    m_sending = false;
    btnSend->setEnabled(true);
    btnStop->setEnabled(false);
    lprogress->setText(summary);
    // Closing qSms before newBatch leaves the grid empty until the new number's rows load.
    qSms().close();
    Msg::info(summary);
    newBatch();
    if (m_closeAfterSending) {
        m_closeAfterSending = false;
        // Closes as the save-on-close in done() asked. This calls the base done() directly, so
        // done()'s checks are not repeated.
        HvForm::done(QDialog::Accepted);
    }
}

void TF_Sms::searchHistory()
{
    // Names and card numbers are looked up in the form they are stored in.
    const QString key = members::cardKey(tkey2->text());
    const QString zt = smsHasOutcome() ? QStringLiteral("a.sms_zt") : QStringLiteral("'' as sms_zt");
    QString sql = QStringLiteral("select a.id,a.gl_djh,a.hy_sn,a.hy_mobile,a.sms_rq,a.sms_note,a.a_name,%1,b.hy_bh,"
                                 "b.hy_name,b.hy_jm from jxc_smshy a join jxc_hyxx b on a.hy_sn=b.hy_sn where "
                                 "a.sms_rq>=? and a.sms_rq<?")
                      .arg(zt);
    // The range is half-open, from d1 up to the day after d2, so every time within d2 is included.
    Params p{dayText(d1), DateRange::dayAfter(dayText(d2))};
    if (!key.isEmpty()) {
        // The mobile too, as the search field's caption says.
        sql += QStringLiteral(" and (a.gl_djh like ? or a.sms_note like ? or a.hy_sn like ? or b.hy_jm like ? or "
                              "b.hy_name like ? or b.hy_bh like ? or a.hy_mobile like ?)");
        const QString k = QLatin1Char('%') + key + QLatin1Char('%');
        // Seven bind values, one for each like in the clause above. The two counts must stay
        // equal.
        for (int i = 0; i < 7; ++i) p << k;
    }
    // Newest batch numbers first, then by member.
    sql += QStringLiteral(" order by a.gl_djh desc,a.hy_sn");
    qSmsList().open(sql, p);
}

void TF_Sms::btnDele2Click()
{
    if (gridList->rowCount() == 0 || qSmsList().currentRow() < 0) return;
    if (Msg::yesNoCancel(QStringLiteral("您确定要删除选中的信息吗！")) == Msg::Answer::No) return;
    // Deletes by row id, passing the batch number as well, then refreshes the list.
    members::deleteSentSms(qSmsList().value(QStringLiteral("id")), qSmsList().text(QStringLiteral("gl_djh")));
    searchHistory();
}

void TF_Sms::btnDeleAllClick()
{
    if (Msg::yesNoCancel(QStringLiteral("您的操作将删除全部短信信息！确认吗？")) == Msg::Answer::No) return;
    // Deletes the history without regard to the current filter, then reloads the list.
    members::deleteSmsHistory();
    searchHistory();
}

void TF_Sms::btnResendClick()
{
    if (gridList->rowCount() == 0 || qSmsList().currentRow() < 0) return;
    Dataset &q = qSmsList();
    if (!Msg::yesNo(QStringLiteral("您的操作将重新发送会员：‘") + q.text(QStringLiteral("hy_name")) +
                    QStringLiteral("’短信信息，确认吗？")))
        return;
    // Resends the stored text to the stored mobile synchronously. A new row in the history is not
    // assumed.
    const sms::Result r = sms::sendMemberSms(q.text(QStringLiteral("hy_sn")), q.text(QStringLiteral("hy_mobile")),
                                             q.text(QStringLiteral("sms_note")));
    // The list is reloaded before the result box so the outcome is already visible.
    searchHistory();
    if (r.sent())
        Msg::info(QStringLiteral("短信发送成功！"));
    else
        Msg::info(QStringLiteral("短信") + r.statusText() + QStringLiteral("！"));
}

void TF_Sms::btnOutClick()
{
    if (gridList->rowCount() == 0) return;
    // Exports whatever the history grid currently shows. An empty list does nothing.
    exportGridAs(gridList);
}

void TF_Sms::btnCsClick()
{
    // The dialog is modal and lives on the stack. When OK is pressed it reloads the account values
    // used by btnSendClick.
    TF_Sms_Cs dlg(this);
    dlg.showModal();
}
