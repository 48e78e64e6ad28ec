/*
 * Asks for a new date and note for a saved pending document and shows the number the document
 * would take on that date. Whenever the date moves, dateCgChange checks it with confirmDocDate and
 * then recomputes the number from the opening number and the two dates. result packs the shown
 * number, the date and the cleaned note. redate ties the steps together: it reads the stored date
 * and note, runs the dialog and applies the answer through redateSavedDoc. A Refusal thrown there
 * is reported as a message.
 */
#include "stock/tf_modidate.h"
#include "stock/doc_dates.h"
#include "base/clock.h"
#include "base/refusal.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "ui/msg_box.h"
#include "ui/doc_form/doc_form.h"
#include "ui/widget_kit.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Dates are compared and passed on as text in this form, so a time of day never enters the
// comparison.
const QString kFmt = QStringLiteral("yyyy-MM-dd");
}

TF_ModiDate::TF_ModiDate(const ModiDateArgs &args, QWidget *parent) : HvForm(parent), m_open(args)
{
    setObjectName(QStringLiteral("F_ModiDate"));
    setWindowTitle(QStringLiteral("修改开单日期"));
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("单号："), this), 0, 0);
    // The label starts with the opening number, and result returns whatever the label shows.
    gldjh = new QLabel(args.djh, this);
    gldjh->setObjectName(QStringLiteral("gldjh"));
    gldjh->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    grid->addWidget(gldjh, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("开单日期："), this), 1, 0);
    dateCg = dateEdit(this, "dateCg", args.date);
    grid->addWidget(dateCg, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("单据备注："), this), 2, 0, Qt::AlignTop);
    tnote = new QTextEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setAcceptRichText(false);
    tnote->setPlainText(args.note);
    tnote->setFixedHeight(80);
    grid->addWidget(tnote, 2, 1);
    lay->addLayout(grid);
    auto *row = new QHBoxLayout;
    row->addStretch();
    btnSave = addButton(this, row, "btnSave", QStringLiteral("保存(F5)"));
    btnExit = addButton(this, row, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(row);
    connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The connection is made after the editor has been given args.date, so that initial value
    // raises no change.
    connect(dateCg, &QDateEdit::dateChanged, this, &TF_ModiDate::dateCgChange);
    resize(360, 220);
}

void TF_ModiDate::FormActivate() {}

void TF_ModiDate::dateCgChange(const QDate &d)
{
    const QString text = d.toString(kFmt);
    // Returning to the opening day restores the opening number without calling modiDateNumber.
    if (text == m_open.date.toString(kFmt)) {
        gldjh->setText(m_open.djh);
        return;
    }
    if (!confirmDocDate(d)) {
        // No: the opening date comes back, and with it the opening number
        // (a number proposed for another day never stands beside it).
        dateCg->setDate(m_open.date);
        // The setDate above re-enters this slot with the opening date, which takes the first
        // branch and restores the opening number.
        return;
    }
    gldjh->setText(modiDateNumber(m_open.djh, m_open.date.toString(kFmt), text));
}

ModiDateResult TF_ModiDate::result() const
{
    // The note goes through modiDateNote; the date is taken straight from the editor.
    return {gldjh->text(), dateCg->date(), modiDateNote(tnote->toPlainText())};
}

std::optional<ModiDateResult> TF_ModiDate::ask(QWidget *parent, const ModiDateArgs &args)
{
    TF_ModiDate dlg(args, parent);
    // Any close other than Save gives nothing.
    if (dlg.showModal() != QDialog::Accepted) return std::nullopt;
    return dlg.result();
}

std::optional<QString> TF_ModiDate::redate(QWidget *parent, const QString &djh)
{
    // A document audited or deleted meanwhile is refused at the save.
    const DocKind *k = docKindOf(djh);
    ResultSet h;
    // Only kinds that have a status column are looked up. The row must not have status 1, and the
    // first such row by id supplies the date and note.
    if (k && *k->status)
        h = openSelect(QStringLiteral("select %1,%2 from %3 where gl_djh=? and ifnull(%4,0)<>1 order by id limit 1")
                           .arg(L(k->date), headerColumn(*k, "note"), L(k->header), L(k->status)),
                       {djh});
    // With no matching row, today is offered with an empty note. For an unknown kind, or a kind
    // without a status column, the dialog still opens but nothing is written.
    const QString stored = h.isEmpty() ? sysToday().toString(kFmt) : h.text(0, 0);
    // left(10) keeps only the date part when the stored value carries a time.
    const auto r = ask(parent, {djh, QDate::fromString(stored.left(10), kFmt), h.isEmpty() ? QString() : h.text(0, 1)});
    if (!r || !k || !*k->status) return std::nullopt;
    QString date = r->date.toString(kFmt);
    // A stocktake's new date is the day alone (its guard then reads the whole day).
    if (stored.size() > 10 && QLatin1String(k->prefix) != QLatin1String("PD")) date += sysNow().toString(QStringLiteral(" HH:mm"));
    try {
        // The number the document carries after re-dating comes back from redateSavedDoc.
        return redateSavedDoc(*k, djh, r->djh, date, r->note);
    } catch (const Refusal &e) {
        Msg::refused(e);
        return std::nullopt;
    }
}
