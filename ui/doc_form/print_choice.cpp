/*
 * Builds the printer-and-copies dialog and turns its answer into a PrintChoice. ask runs the
 * dialog modally and reads the printer from the combo's item data and the copies from the spin
 * box, but only when the dialog was accepted. printWithChoice passes that choice to an already
 * prepared Report and shows a ReportError's message instead of letting it escape.
 */
#include "ui/doc_form/print_choice.h"
#include "printing/report.h"
#include "ui/msg_box.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TF_PrintChoice::TF_PrintChoice(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_PrintChoice"));
    setWindowTitle(QStringLiteral("打印"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    comPrinter = new QComboBox(this);
    comPrinter->setObjectName(QStringLiteral("comPrinter"));
    // The default entry's data is an empty string, so ask returns an empty printer for it; each
    // named printer carries its own name as data.
    comPrinter->addItem(QStringLiteral("默认打印机"), QString());
    for (const QString &p : QPrinterInfo::availablePrinterNames()) comPrinter->addItem(p, p);
    form->addRow(QStringLiteral("打印机："), comPrinter);
    tcopies = new QSpinBox(this);
    tcopies->setObjectName(QStringLiteral("tcopies"));
    // The range keeps the copies between 1 and 99, so ask never returns fewer than one.
    tcopies->setRange(1, 99);
    form->addRow(QStringLiteral("份数："), tcopies);
    lay->addLayout(form);
    auto *row = new QHBoxLayout;
    btnOK = addButton(this, row, "btnOK", QStringLiteral("打印(F5)"));
    btnCancel = addButton(this, row, "btnCancel", QStringLiteral("取消(Esc)"));
    lay->addLayout(row);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<PrintChoice> TF_PrintChoice::ask(QWidget *parent)
{
    TF_PrintChoice dlg(parent);
    if (dlg.showModal() != QDialog::Accepted) return std::nullopt;
    return PrintChoice{dlg.comPrinter->currentData().toString(), dlg.tcopies->value()};
}

void printWithChoice(Report &rep, const PrintChoice &choice)
{
    try {
        rep.print(choice.copies, choice.printer);
    } catch (const ReportError &e) {
        Msg::info(e.message());
    }
}
